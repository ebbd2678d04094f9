/*
 * Builds the whole sample resource set by calling each writer in turn with the same root folder
 * and one shared failure list. Each writer appends the names of the files it could not write. A
 * failure in one writer does not stop the later ones, and the list is returned as it stands once
 * the last writer has run.
 */
#include "SampleResources.h"

#include "ArenaLayouts.h"
#include "EquipmentLayouts.h"
#include "HeroGrowthLayouts.h"
#include "HeroLayouts.h"
#include "SampleArt.h"
#include "SampleData.h"
#include "SampleLayouts.h"
#include "SampleMedia.h"
#include "ModeLayouts.h"
#include "ResultLayouts.h"
#include "SocialLayouts.h"
#include "SummonShopLayouts.h"

namespace sampleresources {

std::vector<std::string> writeSampleResources(const std::string& root)
{
    // Every writer below only appends to this list.
    std::vector<std::string> failures;
    sampledata::writeScripts(root, failures);
    sampledata::writeTables(root, failures);
    sampledata::writeMaps(root, failures);
    sampleart::writeArt(root, failures);
    samplemedia::writeFonts(root, failures);
    samplemedia::writeParticles(root, failures);
    samplemedia::writeSounds(root, failures);
    samplelayouts::writeLayouts(root, failures);
    resultlayouts::writeResultLayouts(root, failures);
    sociallayouts::writeSocialLayouts(root, failures);
    equipmentlayouts::writeEquipmentLayouts(root, failures);
    herogrowthlayouts::writeHeroGrowthLayouts(root, failures);
    arenalayouts::writeArenaLayouts(root, failures);
    summonshoplayouts::writeSummonShopLayouts(root, failures);
    modelayouts::writeModeLayouts(root, failures);
    herolayouts::writeHeroLayouts(root, failures);
    return failures;
}

} // namespace sampleresources
