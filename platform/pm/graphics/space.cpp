/*
 * Keeps the tables of presentation spaces and device contexts and leads drawing through the
 * clipping to a surface. A device context pairs a surface with a window; a space made from it
 * shares the surface, and so outlives the closing of the context. Space::draw sets the clipping,
 * then calls the drawing with the painter and the height.
 */
#include "platform/pm/graphics/space.h"

#include "platform/pm/graphics/desktop_surface.h"
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/window.h"

namespace os2::pm {
namespace {

// Holds the handle and looks the window up at each call, so it does not keep the window alive.
// Once the window is gone, the size is empty and painting returns false.
class WindowSurface : public Surface {
public:
    explicit WindowSurface(HWND window) : m_window(window) {}

    SIZEL size() const override
    {
        const auto window = findWindow(m_window);
        return window ? window->size() : SIZEL{};
    }

    bool paint(const Drawing& drawing) override
    {
        const auto window = findWindow(m_window);
        if (window)
            window->draw([&](QImage& image) { paintImage(image, drawing); });
        return window != nullptr;
    }

    QImage image() const override
    {
        const auto window = findWindow(m_window);
        return window ? window->image() : QImage();
    }

private:
    HWND m_window;
};

host::HandleTable<Space>& spaces()
{
    return host::processWide<host::HandleTable<Space>>();
}

HPS addSpace(const DeviceContext& context)
{
    display();
    const auto window = findWindow(context.window);
    // A context without a window, such as one for memory or a printer, starts with the dialog
    // font.
    return spaces().add(std::make_shared<Space>(context.surface, window ? window->font() : dialogFont()));
}

DeviceContext contextOf(HWND window)
{
    return {window == HWND_DESKTOP ? newDesktopSurface() : std::make_shared<WindowSurface>(window), window};
}

} // namespace

host::HandleTable<DeviceContext>& deviceContexts()
{
    return host::processWide<host::HandleTable<DeviceContext>>();
}

std::shared_ptr<Space> findSpace(HPS handle)
{
    return spaces().find(handle);
}

bool Space::draw(const Surface::Drawing& drawing, const RECTL* limit) const
{
    return surface && surface->paint([&](QPainter& painter, LONG height) {
        // The areas that are set narrow each other: 0 to 100 and 50 to 150 leave 50 to 100. An
        // empty area must still be set as a clip, so that nothing is painted; skipping it would
        // lift the limit.
        for (const auto& area : {updateArea, clip, limit ? std::optional(*limit) : std::nullopt})
            if (area)
                painter.setClipRect(area->empty() ? QRect() : flipped(*area, height), Qt::IntersectClip);
        drawing(painter, height);
    });
}

ImageSpace::ImageSpace(QSize size, const QFont& font)
    : m_handle(spaces().add(std::make_shared<Space>(
          std::make_shared<Bitmap>(newImage(size, QImage::Format_ARGB32_Premultiplied, Qt::transparent)), font)))
{}

ImageSpace::~ImageSpace()
{
    // The handle has this one owner, which is why the class cannot be copied.
    GpiDestroyPS(m_handle);
}

QImage ImageSpace::image() const
{
    const auto space = findSpace(m_handle);
    return space ? space->image() : QImage();
}

} // namespace os2::pm

using namespace os2::pm;

HPS WinGetPS(HWND window)
{
    return findWindow(window) ? addSpace(contextOf(window)) : NULLHANDLE;
}

BOOL WinReleasePS(HPS space)
{
    return GpiDestroyPS(space);
}

HPS WinBeginPaint(HWND window, RECTL* update)
{
    RECTL area{};
    if (!WinQueryUpdateRect(window, &area))
        area = {};
    // Must follow the query, since validating takes the area away from what the query reports.
    WinValidateRect(window, &area);
    if (update)
        *update = area;
    const HPS handle = WinGetPS(window);
    // With nothing to update, the area is set but empty and blocks all drawing. Left unset, as
    // after a plain WinGetPS, it would allow drawing everywhere.
    withSpace(handle, [&](Space& space) { space.updateArea = area; });
    return handle;
}

BOOL WinEndPaint(HPS space)
{
    return GpiDestroyPS(space);
}

HDC WinOpenWindowDC(HWND window)
{
    return findWindow(window) ? deviceContexts().add(std::make_shared<DeviceContext>(contextOf(window))) : NULLHANDLE;
}

HDC DevOpenMemoryDC()
{
    // Without a surface, drawing in its spaces fails until they are given one.
    return deviceContexts().add(std::make_shared<DeviceContext>());
}

BOOL DevCloseDC(HDC context)
{
    return deviceContexts().remove(context) != nullptr;
}

HPS GpiCreatePS(HDC context)
{
    const auto found = deviceContexts().find(context);
    return found ? addSpace(*found) : NULLHANDLE;
}

BOOL GpiDestroyPS(HPS space)
{
    return spaces().remove(space) != nullptr;
}

BOOL GpiQueryPageViewport(HPS handle, RECTL* area)
{
    return withSpace(handle, [&](Space& space) {
        const SIZEL size = space.surface ? space.surface->size() : SIZEL{};
        *area = {0, 0, size.cx, size.cy};
    });
}

BOOL GpiResetClip(HPS handle)
{
    // The update area from WinBeginPaint stays in force.
    return withSpace(handle, [](Space& space) { space.clip.reset(); });
}

BOOL GpiIntersectClipRectangle(HPS handle, const RECTL& rectangle)
{
    // The first rectangle is intersected with itself and becomes the clip. Later ones can only
    // make it smaller, until GpiResetClip.
    return withSpace(handle, [&](Space& space) { space.clip = space.clip.value_or(rectangle).intersected(rectangle); });
}
