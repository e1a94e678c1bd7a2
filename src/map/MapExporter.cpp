/*
 * Requests the map's preview and marks it done from the callback.
 */
#include "map/MapExporter.h"

void MapExporter::Start() {
  if (!map) return;
  map->Preview(config, setting, [this] { generated_ = true; });
}
