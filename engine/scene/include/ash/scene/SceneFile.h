#pragma once
// Scene files: JSON under assets/scenes/, one per scene name (docs/scene-files.md).
// Reading is in two passes: everything is checked first (kinds, fields, types, references,
// assets), then built, so a bad file is refused whole with the file, object, component and
// field named, and never half-loaded.
#include <ash/core/Runtime.h>
#include <ash/log/Log.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ash::scene {

// Installs the scene-file loader as the runtime's scene factory ("Menu" → scenes/Menu.json).
void install(Runtime& rt);

// Reads scene text; nullptr with `error` set when it is refused. `file` names it in messages.
std::unique_ptr<SceneBlueprint> read(Runtime& rt, std::string_view text, const std::string& file, std::string& error);

// A scene name is letters, digits, '_' and '-' only (it becomes a file name).
bool isValidSceneName(std::string_view name);

// JSON of the scene's state: every object (name, path, tag, layer, active flags, world position
// and rotation) and every component's fields (editor-set and run-time state), plus the given log
// lines, the frame count, game time and time scale, and the sections below, for scripted runs
// and bug reports.
std::string report(const Scene& scene, const std::vector<log::Entry>& logLines = {}, int indent = 2);

// A top-level part of every report from a module the scene files do not know (the renderer's live
// fog and ambient light): it returns the section's value as JSON text, or "" to leave it out.
// Setting a name again replaces its section.
using ReportSection = std::function<std::string(const Scene&)>;
void setReportSection(const std::string& name, ReportSection section);

// The table of every registered component kind: its fields, types and defaults (JSON).
std::string describeKinds(int indent = 2);

}  // namespace ash::scene
