// The map generator's parameters: one authored configuration per map size and
// number of bases (content/maps/map_sets.json).
#pragma once

#include <string>

#include "engine/core/json.h"

struct MapConfig {
  struct Bases {
    int count = 4;   // main areas
    int range = 16;  // minimum distance between area centres
    int area = 6;    // half side of an area, also the step between rings
    template <class V> void Fields(V& v) { v("count", count); v("range", range); v("area", area); }
  };
  struct Spots {
    int range = 10;
    int waterOffset = 4;
    int obstacleOffset = 3;
    template <class V> void Fields(V& v) {
      v("range", range);
      v("waterOffset", waterOffset);
      v("obstacleOffset", obstacleOffset);
    }
  };
  struct Water {
    int border = 2;
    int minRange = 12;
    int maxRange = 16;
    int bridgeLength = 4;
    template <class V> void Fields(V& v) {
      v("border", border);
      v("minRange", minRange);
      v("maxRange", maxRange);
      v("bridgeLength", bridgeLength);
    }
  };
  struct Obstacles {
    int distance = 8;
    int offset = 3;
    int smoothing = 2;
    int waterOffset = 1;
    int liftOffset = 4;
    template <class V> void Fields(V& v) {
      v("distance", distance);
      v("offset", offset);
      v("smoothing", smoothing);
      v("waterOffset", waterOffset);
      v("liftOffset", liftOffset);
    }
  };
  struct Minerals {
    int minRange = 2;
    int maxRange = 4;
    float rate = 0.5f;
    int radius = 1;
    template <class V> void Fields(V& v) {
      v("minRange", minRange);
      v("maxRange", maxRange);
      v("rate", rate, engine::json::Range(0, 1));
      v("radius", radius);
    }
  };
  struct Props {
    int area = 1;
    int minRange = 3;
    int maxRange = 6;
    template <class V> void Fields(V& v) { v("area", area); v("minRange", minRange); v("maxRange", maxRange); }
  };

  int mapSize = 64;
  int mapBorder = 8;
  int highGroundRange = 20;
  Bases bases;
  Spots spots;
  Water water;
  Obstacles obstacles;
  Minerals minerals;
  Props props;

  template <class V> void Fields(V& v) {
    v("mapSize", mapSize, engine::json::Range(4, 1024));
    v("mapBorder", mapBorder);
    v("highGroundRange", highGroundRange);
    v("bases", bases);
    v("spots", spots);
    v("water", water);
    v("obstacles", obstacles);
    v("minerals", minerals);
    v("props", props);
  }

  /// Empty when the generator can run on these numbers without dividing by zero,
  /// looping for ever or leaving the map; otherwise what is wrong, naming the field.
  std::string Validate() const;
};
