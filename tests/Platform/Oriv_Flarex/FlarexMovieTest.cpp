// The movie layer: movies found by name, calls into them by function name,
// commands they raise, and how they are placed over a view widget.

#include <Oriv_Flarex/FlarexContext.h>
#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_Flarex/FlarexOnlineRenderer.h>
#include <Oriv_Flarex/FlarexRenderCanvas.h>
#include <Oriv_Flarex/FlashGizmo.h>
#include <Oriv_Flarex/TextGizmo.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using kvon::Dom;
using kvon::FlarexMovie;
using kvon::FlarexMovieRegistry;
using kvon::FlashGizmo;

// A movie with one function that echoes its argument and counts calls.
class EchoMovie : public FlarexMovie {
public:
    EchoMovie()
        : FlarexMovie("Echo.swf")
    {
        // The handler captures this movie by pointer, so it must not be called once the movie is
        // gone.
        addFunction("Echo", [this](const Dom& arguments, Dom* result) {
            ++calls;
            last = arguments;
            // The caller may pass no result when it wants no answer.
            if (result)
                *result = arguments;
        });
    }
    QSize sizeHint() const override { return QSize(120, 30); }
    // Keeps the movie at the top right: a canvas 400 wide puts its left edge at 400 - 120 = 280.
    QRect placement(const QSize& canvas) const override { return QRect(QPoint(canvas.width() - 120, 0), sizeHint()); }

    int calls = 0;
    Dom last;
};

class FlarexMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // The registry is static and outlives a test, so TearDown has to take this entry out
        // again.
        FlarexMovieRegistry::registerMovie("Echo.swf", [] { return new EchoMovie; });
    }
    void TearDown() override
    {
        FlarexMovieRegistry::unregisterMovie("Echo.swf");
        // Callbacks given to the context hold references to locals of the test body, which are
        // dead by now. Dropping the context here keeps a later command from reaching them.
        kvon::FlarexContext::Destroy();
    }
};

TEST_F(FlarexMovieTest, RegistryFindsAMovieByItsFileName)
{
    // Only the part after the last slash or backslash is looked up, so a path with a trailing
    // slash has no name left to match.
    EXPECT_TRUE(FlarexMovieRegistry::contains("/app/swf/Echo.swf"));
    EXPECT_TRUE(FlarexMovieRegistry::contains("C:\\app\\swf\\Echo.swf"));
    EXPECT_FALSE(FlarexMovieRegistry::contains("/app/swf/Echo.swf/"));
    EXPECT_FALSE(FlarexMovieRegistry::contains("HUD.swf"));
    // An empty name and an empty factory are both refused.
    EXPECT_FALSE(FlarexMovieRegistry::registerMovie("", [] { return new EchoMovie; }));
    EXPECT_FALSE(FlarexMovieRegistry::registerMovie("Other.swf", {}));
    EXPECT_EQ(FlarexMovieRegistry::create("Missing.swf"), nullptr);
    EXPECT_FALSE(FlarexMovieRegistry::unregisterMovie("Missing.swf"));
}

TEST_F(FlarexMovieTest, CallActionScriptReachesTheMovieOrFailsWithALogLine)
{
    FlashGizmo gizmo(nullptr, L"/app/swf/Echo.swf");
    ASSERT_NE(gizmo.Movie(), nullptr);
    // The cast holds because the factory registered in SetUp makes an EchoMovie.
    auto* movie = static_cast<EchoMovie*>(gizmo.Movie());
    EXPECT_EQ(gizmo.GetSwfPath(), "/app/swf/Echo.swf");

    // Starts at a value the call does not return, so an untouched result would show.
    Dom result(7);
    EXPECT_TRUE(gizmo.CallActionScript("Echo", Dom::FromJson(R"(["a",1])"), &result));
    EXPECT_EQ(movie->calls, 1);
    EXPECT_EQ(movie->last.ToJson(), R"(["a",1])");
    EXPECT_EQ(result.ToJson(), R"(["a",1])");
    EXPECT_TRUE(gizmo.CallActionScript("Echo", Dom("x"))); // no answer wanted
    EXPECT_EQ(movie->calls, 2);

    // Capturing starts after the successful calls, so the counts below cover failures only.
    oriv::test::LogCapture log(kvon::Log::Warning);
    result = Dom(7);
    EXPECT_FALSE(gizmo.CallActionScript("Nothing", Dom(), &result));
    // A failed call resets the result to null instead of leaving the 7 in it.
    EXPECT_TRUE(result.isNull());
    EXPECT_FALSE(gizmo.CallActionScript(nullptr, Dom()));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"The movie /app/swf/Echo.swf has no function Nothing"), 1u);
    // One line for the unknown function and one for the null name.
    EXPECT_EQ(log.count(), 2u);
    EXPECT_EQ(movie->calls, 2);

    // A movie that is not here answers nothing, and says so.
    FlashGizmo missing(nullptr, L"/app/swf/HUD.swf");
    EXPECT_EQ(missing.MovieHost(), nullptr);
    EXPECT_FALSE(missing.CallActionScript("SetDisplayScale", Dom(1.0)));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"HUD.swf has no function SetDisplayScale: the movie is not available"),
              1u);
}

TEST_F(FlarexMovieTest, DisplayScaleKeepsSaneValuesOnly)
{
    // One movie serves all rows, so their order matters: a refused argument keeps the last
    // accepted scale. After "2" sets 2.0, the zero, the string, the huge number and the empty
    // array all leave 2.0, until "[1]" sets 1.0.
    EchoMovie movie;
    const struct {
        const char* argument;
        double scale;
    } cases[] = {{"[1.5]", 1.5}, {"2", 2.0},     {"[0]", 2.0}, {"[\"x\"]", 2.0},
                  {"[1e9]", 2.0}, {"[]", 2.0}, {"[1]", 1.0}};
    for (const auto& row : cases) {
        // The call succeeds even when the value is refused; only displayScale tells the
        // difference. A bare number works as well as one in an array.
        EXPECT_TRUE(movie.callFunction("SetDisplayScale", Dom::FromJson(row.argument)));
        EXPECT_DOUBLE_EQ(movie.displayScale(), row.scale) << row.argument;
    }
}

TEST_F(FlarexMovieTest, CommandsOfAMovieReachTheContextsCallbackByName)
{
    EchoMovie movie;
    // No context is initialized yet, so the command has no callback to go to.
    EXPECT_FALSE(movie.raiseCommand("Run", Dom())) << "nobody to take it";
    std::vector<std::string> commands;
    kvon::FlarexContext::Initialize(
        [&commands](const char* name, const Dom& args) { commands.push_back(std::string(name) + args.ToJson()); },
        nullptr, {}, 0, L"");
    EXPECT_TRUE(movie.raiseCommand("ID_BindableUI_CmdThroat", Dom::FromJson(R"(["ui-1","Close",3])")));
    EXPECT_EQ(commands, std::vector<std::string>{R"(ID_BindableUI_CmdThroat["ui-1","Close",3])"});
}

TEST_F(FlarexMovieTest, AHandlerSeesWhichMovieRaisedItsCommand)
{
    EchoMovie outer;
    auto inner = std::make_unique<EchoMovie>();
    std::vector<const FlarexMovie*> sources;
    kvon::FlarexContext::Initialize(
        [&](const char* name, const Dom&) {
            sources.push_back(FlarexMovie::commandSource());
            // A command raised from a handler names its own movie, and the
            // outer one comes back afterwards; a movie gone meanwhile reads null.
            if (std::string(name) == "Outer" && inner) {
                // Runs this same callback again, nested inside the outer command, so the source
                // has to be saved and restored around each command.
                inner->raiseCommand("Inner", Dom());
                sources.push_back(FlarexMovie::commandSource());
                inner->raiseCommand("Close", Dom());
                sources.push_back(FlarexMovie::commandSource());
            } else if (std::string(name) == "Close") {
                // Deletes the movie while its raiseCommand is still on the stack, so raiseCommand
                // must not touch the movie's members once the callback returns.
                inner.reset();
                sources.push_back(FlarexMovie::commandSource());
            }
        },
        nullptr, {}, 0, L"");
    // Taken before the run because the handler empties inner; afterwards the address is only
    // compared, never dereferenced.
    const FlarexMovie* innerMovie = inner.get();
    EXPECT_EQ(FlarexMovie::commandSource(), nullptr);
    EXPECT_TRUE(outer.raiseCommand("Outer", Dom()));
    // In order: Outer starts, Inner runs nested, control is back in Outer, Close starts, Close has
    // deleted its movie, and control is back in Outer again.
    EXPECT_EQ(sources, (std::vector<const FlarexMovie*>{&outer, innerMovie, &outer, innerMovie, nullptr, &outer}));
    EXPECT_EQ(FlarexMovie::commandSource(), nullptr);
}

TEST_F(FlarexMovieTest, OnlineRendererShowsMoviesAsChildrenOfTheViewWidget)
{
    QWidget view;
    view.resize(400, 300);
    view.show();
    auto renderer = std::make_shared<kvon::FlarexOnlineRenderer>(&view);

    auto gizmo = std::make_unique<FlashGizmo>(nullptr, L"Echo.swf");
    // A QPointer turns null when its object is deleted, which lets the end of the test see that
    // the movie is gone.
    const QPointer<FlarexMovie> movie = gizmo->Movie();
    kvon::MovieRenderHost* host = gizmo->MovieHost();
    renderer->add(host);
    // Adding a host twice must not add a second child; the count of one below checks it.
    renderer->add(host);
    EXPECT_EQ(movie->parentWidget(), &view);
    EXPECT_TRUE(movie->isVisible());
    EXPECT_FALSE(movie->isWindow());
    EXPECT_EQ(movie->geometry(), QRect(280, 0, 120, 30));
    EXPECT_EQ(view.findChildren<FlarexMovie*>().size(), 1);

    view.resize(600, 300);
    // Placement is worked out again for the new canvas width: 600 - 120 = 480.
    gizmo->OnGeomChanged();
    EXPECT_EQ(movie->geometry(), QRect(480, 0, 120, 30));

    renderer->remove(host);
    EXPECT_FALSE(renderer->contains(host));
    // Removing takes the movie out of the view and hides it but does not delete it, so it can be
    // added again.
    EXPECT_EQ(movie->parentWidget(), nullptr);
    EXPECT_FALSE(movie->isVisible());

    // Added back so that the gizmo is destroyed while the renderer still shows its movie.
    renderer->add(host);
    gizmo.reset(); // the movie goes with its gizmo
    EXPECT_TRUE(movie.isNull());
    EXPECT_TRUE(view.findChildren<FlarexMovie*>().isEmpty());
}

TEST_F(FlarexMovieTest, CursorRequestsOfTheMovieReachTheGizmosSignal)
{
    FlashGizmo gizmo(nullptr, L"Echo.swf");
    std::vector<int> shapes;
    gizmo.CursorChanged.connect([&shapes](kvon::MovieRenderHost::CursorShapeType shape) { shapes.push_back(shape); });
    Q_EMIT gizmo.Movie()->cursorRequested(1);
    Q_EMIT gizmo.Movie()->cursorRequested(2);
    Q_EMIT gizmo.Movie()->cursorRequested(9);
    EXPECT_EQ(shapes, (std::vector<int>{1, 2, 0})) << "an unknown shape is the arrow";
}

TEST(TextGizmo, DocksAlongAnEdgeOrInACorner)
{
    // This test has no fixture, so it brings up the application itself.
    oriv::test::app();
    kvon::TextGizmo text(nullptr, "12", 0, kvon::TextGizmo::HLeft, kvon::TextGizmo::VBottom, false);
    text.SetPosition(kvon::Vec3f(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(text.bounds(400, 300).topLeft(), QPoint(5, 6)) << "undocked: at its position";
    text.SetDock(8);
    const QRect strip = text.bounds(400, 300);
    EXPECT_EQ(strip.left(), 0);
    EXPECT_EQ(strip.width(), 400);
    // QRect::bottom() is top + height - 1, so a strip touching the lower edge of a 300 high view
    // ends at 299.
    EXPECT_EQ(strip.bottom(), 299);
    // This dock value puts the box in the bottom right corner, where it is sized to its text
    // instead of the view's width.
    text.SetDock(10);
    const QRect corner = text.bounds(400, 300);
    EXPECT_EQ(corner.right(), 399);
    EXPECT_EQ(corner.bottom(), 299);
    EXPECT_LT(corner.width(), 100);
    text.SetText("");
    EXPECT_TRUE(text.bounds(400, 300).isEmpty()) << "no text, no corner box";

    text.SetDisplayScale(2.0f);
    EXPECT_FLOAT_EQ(text.DisplayScale(), 2.0f);
    // A zero scale is ignored and the 2.0 set before it stays.
    text.SetDisplayScale(0.0f);
    EXPECT_FLOAT_EQ(text.DisplayScale(), 2.0f);
}

} // namespace
