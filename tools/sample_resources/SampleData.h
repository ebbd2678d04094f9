#pragma once

// The sample set's game data: the Lua data scripts (system configuration, the campaign's
// level scripts, skills, items, AI, the event modes, progression and tutorial texts), the
// binary design tables (.obj), the tile maps and the channel file.

#include <string>
#include <vector>

namespace sampledata {

void writeScripts(const std::string& root, std::vector<std::string>& failures);
void writeTables(const std::string& root, std::vector<std::string>& failures);
void writeMaps(const std::string& root, std::vector<std::string>& failures);

// The script scale: scripts give positions and speeds in pixels of the 640 x 960 screen.
constexpr int kScriptScale = 2;

} // namespace sampledata
