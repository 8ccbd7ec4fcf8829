// SPDX-License-Identifier: MIT
#include "platform/window/Renderer.h"

#include "RenderPixels.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/StageBackground.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIService.h"
#include "platform/window/OffscreenRenderer.h"
#include "support/ResultAssert.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

using namespace eng;
using namespace rendertest;

namespace {

// Draws small worlds off screen at 540 x 960 and checks the pixels that come back. The fixture
// makes a world with one tagged camera; a test adds UI elements or shapes, calls Draw and probes
// points or counts colours in the returned copy. UI positions are measured from the screen's
// centre with y up, pixels from the top-left corner with y down, so a UI centre (x, y) lands at
// pixel (270 + x, 480 - y). The probe points in the tests are worked out by hand from that rule
// and this size, so changing the size means moving them.
constexpr int kW = 540, kH = 960;
constexpr Color kClear{0, 0, 0.4f, 1};

// Draws one immediate-mode button a frame while `show` is set.
class GuiDrawer : public Component {
    JJ_COMPONENT(GuiDrawer)
public:
    bool show = true;
    // Immediate-mode coordinates start at the top-left corner with y down, so this covers pixels x
    // 20..220 and y 30..90, unlike the centred placement that Ui uses.
    Rect rect{20, 30, 200, 60};
    void OnImmediateGui() override {
        if (show) ImmediateGui::Button(rect, "Go");
    }
};

class RendererTest : public ::testing::Test {
protected:
    World world;
    OffscreenRenderer out{kW, kH};

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test goes on to
        // draw with a renderer that did not start.
        ASSERT_TRUE(out.ok());
        world.Get<UIService>();
        SceneObject* eye = world.CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = kClear;
    }
    // Draws the world as it stands, without stepping a frame here. Tests that destroy objects or
    // change what an immediate-mode pass draws call world.Frame() first.
    ImageRGBA Draw() {
        out.Draw(world);
        return out.Pixels();
    }
    SceneObject* Ui(const char* name, Vector2 centre, Vector2 size, SceneObject* parent = nullptr) {
        return CreateUIObject(world, name, parent, centre, size);
    }
    ShapeRenderer* Shape(ShapeKind kind, Vector3 at, Color c, Vector3 size = Vector3::One()) {
        SceneObject* o = world.CreateObject("shape");
        o->transform().SetPosition(at);
        return o->AddComponent<ShapeRenderer>(kind, c, size);
    }

    // A plain pointer to a component that belongs to the world's object. Once a test destroys that
    // object, the pointer must not be used again.
    Camera* camera = nullptr;
};

// Compares the channels with each other because the stage's light darkens a shape's colour. A box
// of (26, 230, 26) at half shade is (13, 115, 13) and still passes: 115 is above 60 and above 13 +
// 40.
bool Greenish(Rgb p) {
    return p.g > 60 && p.g > p.r + 40 && p.g > p.b + 40;
}

} // namespace

TEST_F(RendererTest, AnEmptyWorldShowsTheCameraColourOrTheDefaultWithoutACamera) {
    ImageRGBA img = Draw();
    // With tolerance 0 and the full 540 * 960 = 518400 pixels required, a single pixel off the
    // clear colour (0, 0, 102) fails the test.
    EXPECT_EQ(Count(img, 0, 0, kW, kH, [](Rgb p) { return Near(p, ToRgb(kClear), 0); }), kW * kH);
    world.Destroy(&camera->sceneObject());
    world.Frame();
    img = Draw();
    const Rgb corner = At(img, 0, 0);
    // The default colour itself is left open: it must differ from the camera's by more than 10 in
    // some channel. The single distinct colour checked next lets this one corner stand for the
    // whole screen.
    EXPECT_FALSE(Near(corner, ToRgb(kClear), 10)) << corner;
    EXPECT_EQ(DistinctColours(img, 0, 0, kW, kH), 1u);
}

TEST_F(RendererTest, TheStageLiesBetweenTheBackgroundAndTheUi) {
    SceneObject* bg = Ui("bg", {0, 0}, {540, 960});
    bg->AddComponent<Image>()->color = {0.8f, 0.1f, 0.1f, 1};
    auto* behind = bg->AddComponent<StageBackground>();
    Shape(ShapeKind::Box, {0, 0, 0}, {0.1f, 0.9f, 0.1f, 1}, {2, 2, 2});
    SceneObject* badge = Ui("badge", {0, 0}, {40, 40});
    badge->AddComponent<Panel>(Color{0.1f, 0.1f, 0.9f, 1});

    ImageRGBA img = Draw();
    EXPECT_TRUE(Near(At(img, 5, 5), {204, 26, 26})) << "the background picture, not the clear colour";
    // The badge covers x 250..290, so a point 50 pixels right of the centre, x 320, lies outside
    // it and shows the box. The badge and the background are checked against their plain colours,
    // since UI is not shaded as the box is.
    EXPECT_TRUE(Greenish(At(img, kW / 2 + 50, kH / 2)))
        << "the box over the background: " << At(img, kW / 2 + 50, kH / 2);
    EXPECT_TRUE(Near(At(img, kW / 2, kH / 2), {26, 26, 230})) << "the UI over the box";

    // Without the marker the picture is ordinary UI, drawn over the stage.
    behind->SetEnabled(false);
    img = Draw();
    EXPECT_TRUE(Near(At(img, kW / 2 + 50, kH / 2), {204, 26, 26}));
}

TEST_F(RendererTest, TheNearerSolidCoversTheFartherWhereTheyOverlap) {
    // Runs the scene in both creation orders, so a pass has to come from depth and not from which
    // shape was made last.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
        // The loop needs Destroy to leave world.objects() unchanged while it is being walked. The
        // Frame after it lets the removal take effect before the next shapes are made; on the
        // first pass there is nothing to remove.
        for (auto& o : world.objects())
            if (o->FindComponent<ShapeRenderer>()) world.Destroy(o.get());
        world.Frame();
        auto nearBall = [&] { Shape(ShapeKind::Sphere, {0, 0, -2}, {1, 0.1f, 0.1f, 1}); };
        if (nearFirst) nearBall();
        Shape(ShapeKind::Box, {0, 0, 3}, {0.1f, 0.1f, 1, 1}, {4, 4, 1});
        if (!nearFirst) nearBall();
        const ImageRGBA img = Draw();
        const Rgb centre = At(img, kW / 2, kH / 2);
        EXPECT_GT(centre.r, centre.b) << centre;
        // The ball has radius 0.5 at distance 8, a slope of about 0.06 from the view's axis; the
        // box's front face reaches 2 at distance 12.5, a slope of 0.16. The box therefore looks
        // about two and a half times as wide, and this point falls between the two outlines.
        const Rgb aside = At(img, kW / 2 + 100, kH / 2);
        EXPECT_GT(aside.b, aside.r) << "the far box shows around the ball: " << aside;
    }
}

TEST_F(RendererTest, FillAmountsCutImagesTheWayTheirMethodSays) {
    const Rgb ink{255, 255, 0}, clear = ToRgb(kClear);
    Image* image = Ui("bar", {0, 0}, {200, 200})->AddComponent<Image>();
    image->color = {1, 1, 0, 1};
    // The picture spans x 170..370 and y 380..580 in pixels.
    struct Case {
        // Each case gives one pixel that must be inked and one that must stay clear. A quarter
        // horizontally fills x 170..220, a quarter vertically fills the lowest 50 rows, y
        // 530..580, and the radial fill runs clockwise from the top: a quarter is the upper right,
        // a half the whole right side. At fill 1 the empty point lies outside the picture; at fill
        // 0 the filled point is a filler that is not read.
        FillMethod method;
        float fill;
        std::pair<int, int> filled, empty;
    } cases[] = {
        {FillMethod::Horizontal, 0.25f, {190, 480}, {300, 480}},
        {FillMethod::Horizontal, 1.0f, {360, 480}, {100, 480}},
        {FillMethod::Vertical, 0.25f, {270, 570}, {270, 450}},
        {FillMethod::Radial360, 0.5f, {330, 480}, {210, 480}},
        {FillMethod::Radial360, 0.25f, {330, 420}, {330, 540}},
        {FillMethod::Horizontal, 0.0f, {0, 0}, {270, 480}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillAmount = c.fill;
        const ImageRGBA img = Draw();
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " fill " << c.fill);
        if (c.fill > 0) {
            EXPECT_TRUE(Near(At(img, c.filled.first, c.filled.second), ink));
        }
        EXPECT_TRUE(Near(At(img, c.empty.first, c.empty.second), clear));
        // The two probes could match by luck, so the inked area is measured too. A quarter of 200
        // * 200 is 10000 pixels, give or take 1200, which leaves room for the slanted and soft
        // edges of a radial cut.
        const int area = Count(img, 170, 380, 370, 580, [&](Rgb p) { return Near(p, ink); });
        EXPECT_NEAR(area, 200 * 200 * c.fill, 200 * 200 * 0.03) << "the filled share of the picture";
    }
}

// A gradient is a picture one pixel wide; reaching past the screen, as a sky does, it still fills the
// screen with its rows, edge to edge and without a seam between them.
TEST_F(RendererTest, AOneColumnPictureFillsTheScreenWithItsRowsWhereverItReaches) {
    auto column = std::make_shared<ImageRGBA>();
    column->width = 1;
    column->height = 4;
    column->pixels = {255, 0,   0, 255, 255, 0, 0,   255,
                      0,   255, 0, 255, 0,   0, 255, 255}; // red, red, green, blue
    // Twice the screen's height: the first and last rows lie off the screen.
    Ui("sky", {0, 0}, {540, 1920})->AddComponent<Image>(Sprite("sky", column));
    const ImageRGBA img = Draw();
    // At 1920 pixels high each of the four rows is 480 tall and the picture spans y -480..1440, so
    // the second row, red, fills 0..480 and the third, green, 480..960. Tolerance 0 rules out
    // colours blended across the seam, where a smoothing filter would mix the two rows.
    EXPECT_EQ(Count(img, 0, 0, kW, kH / 2, [](Rgb p) { return Near(p, {255, 0, 0}, 0); }), kW * kH / 2);
    EXPECT_EQ(Count(img, 0, kH / 2, kW, kH, [](Rgb p) { return Near(p, {0, 255, 0}, 0); }), kW * kH / 2);
}

TEST_F(RendererTest, AlphaBlendsAndHiddenElementsDrawNothing) {
    SceneObject* veil = Ui("veil", {0, 0}, {540, 960});
    veil->AddComponent<Panel>(Color{1, 0, 0, 0.5f});
    ImageRGBA img = Draw();
    // Half of red over the clear colour (0, 0, 102): 255 * 0.5 is 127.5, rounded to 128, and 102 *
    // 0.5 is 51.
    EXPECT_TRUE(Near(At(img, 10, 10), {128, 0, 51}, 2)) << At(img, 10, 10);

    // Each way of hiding comes with its undo, run after the check, so the next case starts from a
    // visible veil and proves its own effect.
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    } cases[] = {
        {"inactive", [&] { veil->SetShown(false); }, [&] { veil->SetShown(true); }},
        {"scaled shut",
         [&] {
             veil->transform().SetLocalScale({0, 0, 1});
         },
         [&] { veil->transform().SetLocalScale(Vector3::One()); }},
        {"transparent", [&] { veil->FindComponent<Panel>()->SetAlpha(0); },
         [&] { veil->FindComponent<Panel>()->SetAlpha(0.5f); }},
    };
    for (auto& c : cases) {
        c.hide();
        img = Draw();
        EXPECT_TRUE(Near(At(img, 10, 10), ToRgb(kClear), 0)) << c.what;
        c.show();
    }
}

TEST_F(RendererTest, TextsAreDrawnInsideTheirRectangleByTheirAlignment) {
    Text* text = Ui("label", {0, 200}, {400, 100})->AddComponent<Text>("HELLO JAR", 40);
    text->color = {1, 1, 1, 1};
    // The rectangle is x 70..470, y 230..330 in pixels.
    auto white = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // Mean column of the white pixels inside the text's rectangle, which shows where the alignment
    // put the glyphs without depending on their shapes. With no white pixel it returns -1 instead
    // of dividing by zero.
    auto inkCentreX = [&](const ImageRGBA& img) {
        long sum = 0, n = 0;
        for (int y = 230; y < 330; ++y)
            for (int x = 70; x < 470; ++x)
                if (white(At(img, x, y))) sum += x, ++n;
        return n ? static_cast<double>(sum) / static_cast<double>(n) : -1.0;
    };
    ImageRGBA img = Draw();
    const int inside = Count(img, 70, 230, 470, 330, white);
    EXPECT_GT(inside, 300) << "glyphs were drawn";
    EXPECT_EQ(Count(img, 0, 0, kW, kH, white), inside) << "and nothing outside the rectangle";
    EXPECT_NEAR(inkCentreX(img), 270, 15);
    text->alignment = TextAnchor::MiddleLeft;
    img = Draw();
    // The centred text must average near 270, the middle of 70..470. Left and right alignment must
    // each move that average by more than 70 pixels to their own side.
    EXPECT_LT(inkCentreX(img), 200);
    text->alignment = TextAnchor::MiddleRight;
    img = Draw();
    EXPECT_GT(inkCentreX(img), 340);
    // A text too wide for its box breaks between words onto more lines.
    text->alignment = TextAnchor::UpperCenter;
    text->text = "ONE TWO THREE FOUR FIVE SIX SEVEN";
    img = Draw();
    EXPECT_EQ(Count(img, 0, 0, 70, kH, white) + Count(img, 470, 0, kW, kH, white), 0);
    // The text now starts at the top of the box, y 230, so ink in the lower half, y 280..330,
    // comes from a line after the first.
    EXPECT_GT(Count(img, 70, 280, 470, 330, white), 100) << "a second line below the first";
}

TEST_F(RendererTest, ButtonsShowTheirStateAndBuiltInArtByName) {
    SceneObject* o = Ui("Play", {0, 0}, {200, 100});
    Image* plate = o->AddComponent<Image>();
    plate->color = {0.2f, 0.8f, 0.2f, 1};
    Button* button = o->AddComponent<Button>();
    ImageRGBA img = Draw();
    EXPECT_TRUE(Near(At(img, kW / 2, kH / 2), {51, 204, 51}));
    // The plate spans x 170..370 and y 430..530, so this is one pixel in from its top-left corner,
    // where a square plate would still be green.
    EXPECT_TRUE(Near(At(img, 171, 431), ToRgb(kClear))) << "rounded corners";
    button->interactable = false;
    img = Draw();
    const Rgb dim = At(img, kW / 2, kH / 2);
    EXPECT_LT(dim.g, 150) << "a button that cannot be used is dimmed: " << dim;

    // Named art: a coin is a gold disc (its corners stay clear), an unknown name a flat plate.
    SceneObject* coin = Ui("coin", {0, -300}, {100, 100});
    coin->AddComponent<Image>(Sprite("coin"));
    SceneObject* thing = Ui("thing", {0, 300}, {100, 100});
    thing->AddComponent<Image>(Sprite("nothing_known"));
    img = Draw();
    const Rgb gold = At(img, kW / 2 + 20, kH / 2 + 300);
    EXPECT_TRUE(gold.r > 200 && gold.g > 150 && gold.b < 100) << gold;
    // The coin's picture spans x 220..320 and y 730..830. This point is at mid height, about 48
    // pixels left of the centre (270, 780), so the disc has to end a little short of the picture's
    // edge.
    EXPECT_TRUE(Near(At(img, 222, 782), ToRgb(kClear))) << "outside the disc";
    // The region is the plate, x 220..320 and y 130..230, drawn in by 5 pixels a side to keep its
    // border out of the count. One colour alone would also allow plain white, which the next check
    // excludes.
    EXPECT_EQ(DistinctColours(img, 225, 135, 315, 225), 1u) << "a name without art is one flat colour";
    EXPECT_FALSE(Near(At(img, kW / 2, 180), {255, 255, 255}, 10)) << "untinted, but not plain white";
}

TEST_F(RendererTest, ImmediateModeButtonsOfTheLatestPassAreDrawn) {
    SceneObject* o = world.CreateObject("legacy");
    auto* drawer = o->AddComponent<GuiDrawer>();
    world.Frame();
    world.Frame(); // started, then drawn
    ImageRGBA img = Draw();
    // Ten pixels in from the button's left edge and ten up from its bottom, so that the probe
    // meets the plate and not the label in the middle.
    const Rgb plate = At(img, 30, 80);
    EXPECT_FALSE(Near(plate, ToRgb(kClear), 10)) << plate;
    EXPECT_GT(Count(img, 20, 30, 220, 90, [](Rgb p) { return p.r > 200 && p.g > 200; }), 20) << "its label";
    EXPECT_TRUE(Near(At(img, 300, 200), ToRgb(kClear)));
    drawer->show = false;
    world.Frame();
    img = Draw();
    EXPECT_TRUE(Near(At(img, 30, 80), ToRgb(kClear), 0)) << "a pass without the button";
}

TEST_F(RendererTest, AdvertsAreDrawnOverEverything) {
    auto& network = world.Get<SimulatedAdNetwork>();
    network.SetEventsOnMainThread(true);
    // A black cover over the whole screen: light pixels found below must then come from an advert
    // drawn above the UI.
    Ui("cover", {0, 0}, {540, 960})->AddComponent<Panel>(Color{0, 0, 0, 1});
    auto banner =
        BannerView::Create("ca-app-pub-3940256099942544/6300978111", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    std::shared_ptr<InterstitialAd> held;
    InterstitialAd::Load("ca-app-pub-3940256099942544/1033173712", {},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) { held = ad; });
    // Loading finishes during later frames, so the world is stepped until both adverts are there,
    // 60 frames at most. A failed load leaves held empty and ends at the assertion after the loop.
    // held is captured by reference and keeps the advert alive for Show once the callback has
    // returned.
    for (int i = 0; i < 60 && !(held && banner->IsLoaded()); ++i)
        world.Frame();
    ASSERT_TRUE(held && banner->IsLoaded());

    // A 320 x 50 dp banner on a screen 360 dp wide: 480 x 75 pixels, centred at the bottom.
    ImageRGBA img = Draw();
    auto light = [](Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    EXPECT_TRUE(light(At(img, 495, kH - 60)));
    EXPECT_TRUE(light(At(img, 100, kH - 8)));
    EXPECT_FALSE(light(At(img, 25, kH - 40))) << "left of the banner";
    EXPECT_FALSE(light(At(img, 270, kH - 80))) << "above the banner";
    EXPECT_GT(Count(img, 30, kH - 75, 510, kH, [](Rgb p) { return p.r < 80 && p.g < 80; }), 200)
        << "its label";

    held->Show();
    world.Frame();
    img = Draw();
    EXPECT_FALSE(Near(At(img, 5, kH - 5), {247, 247, 247}, 10)) << "the full-screen advert covers the banner";
    const int cardInk = Count(img, 43, 192, 497, 672, [](Rgb p) { return p.r < 60 && p.g < 60; });
    EXPECT_GT(cardInk, 500) << "\"Test Ad\" on the card";
}

TEST_F(RendererTest, APngHoldsWhatWasDrawn) {
    Shape(ShapeKind::Bottle, {0, 0, 0}, {0.2f, 0.5f, 0.9f, 1}, {1, 3, 1});
    const ImageRGBA drawn = Draw();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("jj-render-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(testsupport::Succeeded(out.SavePng(path.string())));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    auto read = DecodeImage(bytes);
    ASSERT_TRUE(testsupport::Succeeded(read));
    EXPECT_EQ(read->width, kW);
    EXPECT_EQ(read->height, kH);
    // Compares the full byte vectors, alpha included, so the picture must survive saving and
    // decoding without loss and with its rows in the same order.
    EXPECT_EQ(read->pixels, drawn.pixels);
    const std::string error = testsupport::ErrorOf(out.SavePng("/no/such/folder/x.png"));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
}
