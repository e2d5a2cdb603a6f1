// The Plot window's place file: what it holds, and what a damaged one gives.
#include "settings/plotplace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/folder_fixture.h"

namespace vorbex {
namespace {

TEST(PlotPlaceTest, EveryDigitOfTheViewComesBack) {
    const PlotPlace places[] = {
        {{10, -20, 760, 480}, std::nullopt},
        {{0, 0, 1, 1}, PlotRange{-0.1L, 1.0L / 3, -1e-300L, 7e300L}},
        {{5, 6, 7, 8}, PlotRange{std::nextafter(1.0L, 0.0L), 1.0L, -2.5L, 2.5L}},
    };
    for (const PlotPlace& place : places) {
        const std::string text = EncodePlotPlace(place);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParsePlotPlace(text), place);
    }
    EXPECT_EQ(EncodePlotPlace({{1, 2, 3, 4}, PlotRange{-10, 10, -2, 2}}), "bounds 1 2 3 4\nview -10 10 -2 2\n");
}

TEST(PlotPlaceTest, ADamagedTextGivesNothing) {
    const char* damaged[] = {
        "",
        "bounds 1 2 3\n",
        "bounds 1 2 3 4",  // no line end
        "bounds 1 2 3 x\n",
        "bounds 1 2 3 4\nview 1 0 0 1\n",       // from above to
        "bounds 1 2 3 4\nview 0 1 0 0\n",       // an empty y range
        "bounds 1 2 3 4\nview 0 1 0 1e5000\n",  // beyond the extended range
        "bounds 1 2 3 4\nview 0 1 0 +1\n",
        "bounds 1 2 3 4\nview 0 1 0 1\nview 0 1 0 1\n",
        "view 0 1 0 1\n",  // no bounds
        "bounds 1 2 3 4\nzoom 0 1 0 1\n",
        "bounds 99999999999 2 3 4\n",
    };
    for (const char* text : damaged) EXPECT_EQ(ParsePlotPlace(text), std::nullopt) << text;
}

class PlotPlaceFileTest : public testing::FolderTest {};

TEST_F(PlotPlaceFileTest, SavedAtomicallyAndLoadedBack) {
    const PlotPlace place{{30, 40, 500, 300}, PlotRange{-1, 2, -3, 4}};
    ASSERT_FALSE(SavePlotPlace(kPlotPlaceFile, place));
    EXPECT_EQ(LoadPlotPlace(kPlotPlaceFile), place);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{kPlotPlaceFile});  // no temporary file left
    EXPECT_EQ(LoadPlotPlace("missing.plot"), std::nullopt);
    // A folder that cannot be written keeps the old file and says why.
    ASSERT_FALSE(SavePlotPlace("nowhere/" + kPlotPlaceFile, place) == FileProblem());
}

}  // namespace
}  // namespace vorbex
