// Puts the models onto the templates: each unit template, once built, gets its
// model's named parts and, with looks on, the meshes and renderers in its
// faction's colours (the faction is the template's name prefix, "<faction>.").
//
// Looks are a switch the template assembly reads whenever a template is built:
// off, templates carry every named transform the battle reads but nothing to
// draw, for tests and headless runs. The battle is the same either way.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace content {

class UnitTemplates;

namespace models {

/// Whether templates built from now on carry meshes and renderers (on by default).
bool Looks();
void SetLooks(bool value);

/// Wraps every template of one faction so that building it also fits its model.
void DressUnitTemplates(UnitTemplates& templates);

/// The model fits of the map's own templates, called at the end of their builds.
void DressMineralPoint(engine::GameObject& root);
void DressControlPoint(engine::GameObject& root);
/// The rally point's flag in the faction's colours.
void DressRallyPoint(engine::GameObject& root, int faction);

/// The faction id a template's root belongs to by its "<faction>." name; -1 for none.
int FactionOfTemplate(const std::string& templateName);

}  // namespace models
}  // namespace content
