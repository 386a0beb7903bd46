/*
 * Checks that paint_all keeps a stencil-protected colour only when both the stencil and the
 * clear_with_stencil setting are on, on the page and the screen alike.
 */
#include "tools/page_commands.h"

#include <gtest/gtest.h>

#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "pages/page_fixture.h"
#include "settings/settings.h"

namespace kelvra::tools {
namespace {

using model::editing;

using PageCommandsTest = pages::PageTest;

TEST_F(PageCommandsTest, ClearingKeepsTheColoursTheStencilProtectsWhenTheSettingSaysSo) {
    struct Case {
        const char* name;
        bool stencil_on;
        int clear_with_stencil;
        std::uint8_t protected_after;  // the pixel of the protected colour 5
    };
    const Case cases[] = {
        {"stencil on", true, 1, 5},
        {"stencil on, setting off", true, 0, 2},
        {"stencil off", false, 1, 2},
    };
    start();
    int pages = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round because paint_all overwrote them: colour 5 is the protected one,
        // while 6 must turn into 2 in all three cases.
        editing().main_pixels[0] = 5;
        editing().main_pixels[1] = 6;
        effects::DrawingModes& modes = effects::drawing_modes();
        modes.stencil_table[5] = 1;
        modes.stencil_on = c.stencil_on;
        settings::settings().clear_with_stencil = c.clear_with_stencil;
        paint_all(2);
        EXPECT_EQ(editing().main_pixels[0], c.protected_after);
        EXPECT_EQ(editing().main_pixels[1], 2);
        EXPECT_EQ(screen(0, 0), c.protected_after);
        // The count begins at 1 and grows by one for each call, so the three rounds end at 4.
        EXPECT_EQ(editing().main_pages.count, ++pages);  // a backup either way
    }
}

}  // namespace
}  // namespace kelvra::tools
