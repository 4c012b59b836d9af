// The first-contact chooser of the navigation wheel: a balloon that
// expands under the pointer and offers wheels on two pages.

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraObserver.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

namespace {

// Half the side of the square chooser in pixels. Menu and pictures are placed by their centre, so
// an anchor of (10, 20) puts the centre at (266, 276).
constexpr int chooserHalfSize = 256;

// Exact comparison with no tolerance: BuildFirstContact gives the regions their colours from
// firstContactKeys, so both sides stem from the same values.
bool sameKey(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

bool Tillora::BuildFirstContact()
{
    if (!firstContact)
        return false;
    TrackMenu* menu = firstContact;
    menu->SetChooserMode(true);
    if (!menu->SetRegionMap(TextureID(83)) || !menu->SetAlternateRegionMap(TextureID(88)))
        return false;
    menu->SetPositionFixed(true);
    menu->SetPosition(chooserHalfSize, chooserHalfSize);
    menu->SetVisible(true);
    bool result = true;
    for (const Vector3& key : firstContactKeys) {
        MenuRegion region;
        region.color = key;
        // AddRegion stands left of the && so that it still runs after an earlier failure; swapped,
        // the first failure would skip the remaining regions.
        result = menu->AddRegion(region) && result;
    }
    result = menu->SetDefaultRegion(MenuRegion()) && result;
    familiarPage = parameters.familiarWith3D;
    if (familiarPage) {
        ShowFirstContactPicture(77);
    } else {
        // Map and page must change together: the alternate map, 88, carries this page's offers,
        // and hovering goes by the keys of the map in use.
        menu->UseAlternateRegionMap(true);
        ShowFirstContactPicture(84);
    }
    expanded = false;
    return result;
}

TextureID Tillora::GetShownFirstContactPicture() const
{
    return shownPicture ? shownPicture->GetTexture() : NoTexture;
}

// Takes a texture id, not an index. The ten slots must all be filled beforehand, since the search
// dereferences each one.
void Tillora::ShowFirstContactPicture(int texture)
{
    ResourceIcon2D* picture = nullptr;
    for (ResourceIcon2D* candidate : firstContactPictures) {
        if (candidate->GetTexture() == texture)
            picture = candidate;
    }
    // Asking again for the shown picture ends here, so repeated hovering causes no reference
    // changes and no redraw requests.
    if (!picture || picture == shownPicture || !firstContact)
        return;
    if (renderer) {
        if (shownPicture)
            renderer->ReleaseTextureReference(shownPicture->GetTexture());
        renderer->AddTextureReference(picture->GetTexture());
        renderer->UpdateResources();
    }
    shownPicture = picture;
    picture->SetSize(2 * chooserHalfSize, 2 * chooserHalfSize);
    picture->SetPosition(Vector2(anchorX + chooserHalfSize, anchorY + chooserHalfSize));
    picture->visible = true;
    firstContact->SetChooserImage(picture);
    if (CameraOperations* operations = firstContact->GetCameraOperations())
        operations->RequestApplicationUpdate();
}

void Tillora::SetFirstContactPosition(int x, int y)
{
    // Stored before the early return, so that ShowFirstContactPicture places later pictures here
    // even if the menu has no region map yet.
    anchorX = x;
    anchorY = y;
    if (!firstContact || !firstContact->GetRegionMap())
        return;
    // The balloon's lower-left corner sits at the anchor.
    firstContact->SetPosition(x + chooserHalfSize, y + chooserHalfSize);
    if (shownPicture)
        shownPicture->SetPosition(Vector2(x + chooserHalfSize, y + chooserHalfSize));
}

// Keys 0 and 1 open the balloon, 5 to 8 or 9 and 10 light the offers of their page, and 2 to 4
// only hold it open. On the familiar page key 5 does nothing while collapsed; once key 0 has shown
// 78, key 5 shows 79, and moving on to key 2 leaves 79 up. Other keys collapse it to 77. Needs a
// firstContact with a current region.
void Tillora::FirstContactHover()
{
    const Vector3 c = firstContact->GetCurrentRegion()->color;
    const Vector3* k = firstContactKeys;
    const bool wasExpanded = expanded;
    const bool keepsBalloon = sameKey(c, k[0]) || sameKey(c, k[2]) || sameKey(c, k[3]) || sameKey(c, k[4]);
    if (familiarPage) {
        if (sameKey(c, k[0]) || sameKey(c, k[1])) {
            ShowFirstContactPicture(78);
            expanded = true;
        }
        if (expanded) {
            // Key 1 needs its own branch although its picture is already up: keepsBalloon leaves
            // it out, so without this test it would fall through to the collapse.
            if (sameKey(c, k[1]))
                ShowFirstContactPicture(78);
            else if (sameKey(c, k[5]))
                ShowFirstContactPicture(79);
            else if (sameKey(c, k[6]))
                ShowFirstContactPicture(80);
            else if (sameKey(c, k[7]))
                ShowFirstContactPicture(81);
            else if (sameKey(c, k[8]))
                ShowFirstContactPicture(82);
            else if (!keepsBalloon) {
                ShowFirstContactPicture(77);
                expanded = false;
            }
        }
    } else {
        if (sameKey(c, k[0]) || sameKey(c, k[1])) {
            ShowFirstContactPicture(85);
            expanded = true;
        }
        if (expanded) {
            if (sameKey(c, k[1]))
                ShowFirstContactPicture(85);
            else if (sameKey(c, k[9]))
                ShowFirstContactPicture(86);
            else if (sameKey(c, k[10]))
                ShowFirstContactPicture(87);
            else if (!keepsBalloon) {
                ShowFirstContactPicture(84);
                expanded = false;
            }
        }
    }
    if (expanded == wasExpanded)
        return;
    if (expanded) {
        parameters.firstContactSeen = true;
        Tell([](TilloraObserver* o) { o->OnFirstContactExpanded(); });
    } else {
        Tell([](TilloraObserver* o) { o->OnFirstContactCollapsed(); });
    }
}

// Returns whether the press was used. A tab leaves wheel at NoWheel, so the balloon stays open on
// the other page; an offer goes on to show its wheel.
bool Tillora::FirstContactClick()
{
    if (!expanded)
        return false;
    const Vector3 c = firstContact->GetCurrentRegion()->color;
    int code = -1;
    int wheel = NoWheel;
    if (sameKey(c, firstContactKeys[3])) {
        familiarPage = true;
        firstContact->UseAlternateRegionMap(false);
        ShowFirstContactPicture(78);
        code = 2;
    } else if (sameKey(c, firstContactKeys[4])) {
        familiarPage = false;
        firstContact->UseAlternateRegionMap(true);
        ShowFirstContactPicture(85);
        code = 3;
    } else {
        // The offer follows the picture shown.
        static const int offers[][3] = {{78, 0, 2}, {79, 7, 4}, {80, 6, 5}, {81, 5, 6},
                                        {82, 4, 2}, {85, 1, 0}, {86, 9, 0}, {87, 8, 1}};
        // A press on key 2 while 79 is still up thus takes that offer: code 7 and wheel 4. With
        // 78, where no offer is lit, wheel 2 opens.
        for (const auto& offer : offers) {
            if (GetShownFirstContactPicture() == offer[0]) {
                code = offer[1];
                wheel = offer[2];
            }
        }
        if (code < 0)
            return false;
    }
    Tell([code](TilloraObserver* o) { o->OnFirstContactChoice(code); });
    if (wheel == NoWheel)
        return true;
    Show(wheel);
    firstContactConsumedPress = true;
    pressHandled = true;
    return true;
}

} // namespace Gyrant
