// plakora-cli render of a banner with a shaped button: the captured frames show the button's
// states as it draws them (idle, latched down, disabled).
#include "../CliRun.h"

#include "app/ProjectText.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

String ButtonFrame(const String &Name, const String &Extra)
{
    return "frame '" + Name + "' 250 resource 'TBANNERFORM'\n"
           "  inherited BannerForm: TBannerForm\n"
           "    Color = clWhite\n"
           "    ClientWidth = 120\n"
           "    ClientHeight = 40\n"
           "    object Buy: TKvShapedButton\n"
           "      Left = 10\n"
           "      Top = 5\n"
           "      Width = 100\n"
           "      Height = 30\n"
           "      Caption = 'Buy now'\n"
           "      Font.Color = clBlack\n"
           "      Font.Height = -16\n"
           "      Font.Name = 'Arial'\n"
           "      ParentFont = False\n" +
           Extra +
           "    end\n"
           "  end\n";
}

// How many pixels of the button's inside (away from its frame) have Color.
int Count(const TBitmap &B, TColor Color)
{
    int N = 0;
    for (int Y = 5 + 4; Y < 35 - 4; ++Y)
        for (int X = 10 + 4; X < 110 - 4; ++X)
            N += ColorToRGB(B.PixelColor(X, Y)) == Color;
    return N;
}

} // namespace

TEST(ShapedButtonRender, CapturedFramesShowTheButtonsStates)
{
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("plakora-shaped-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    const String Text = "script\n| procedure GenerateFrame;\n| begin\n| end;\nend\n" + ButtonFrame("Idle", "") +
                        ButtonFrame("Down", "      GroupIndex = 1\n      Down = True\n") +
                        ButtonFrame("Disabled", "      Enabled = False\n");
    TBytesStream In(Text.data(), int64_t(Text.size()));
    TProject P;
    ProjectFromText(In, P);
    const String Project = (Folder / "b.qvf").string();
    SaveProjectFile(Project, P.Script, ProjectFrames(P));

    const TCliRun R = RunCli("render " + Project + " " + (Folder / "b.gif").string() + " --frames " +
                             (Folder / "frames").string());
    ASSERT_EQ(R.Status, 0) << R.Output;
    TBitmap Frames[3];
    for (int I = 0; I < 3; ++I) {
        TPicture Png;
        Png.LoadFromFile((Folder / "frames" / ("frame00" + std::to_string(I) + ".png")).string());
        Frames[I].SetSize(Png.Width(), Png.Height());
        Frames[I].Canvas()->Draw(0, 0, Png.Graphic());
    }
    const TColor Shadow = TColor(0x808080);
    // Idle: a plain black caption.
    EXPECT_GT(Count(Frames[0], clBlack), 20);
    EXPECT_EQ(Count(Frames[0], Shadow), 0);
    // Latched down: the caption in relief, light and shadow around the black.
    EXPECT_GT(Count(Frames[1], clBlack), 20);
    EXPECT_GT(Count(Frames[1], Shadow), 20);
    // Disabled: embossed in the shadow colours, no black left.
    EXPECT_EQ(Count(Frames[2], clBlack), 0);
    EXPECT_GT(Count(Frames[2], Shadow), 20);
    std::filesystem::remove_all(Folder);
}
