/*
 * Ties a window's state, kept under windowMutex(), to a widget that belongs to the Qt thread.
 * realize() makes the control and then the widget, which carries the window's handle so that
 * windowOf() can find the way back. News from Qt returns to the program through later(), which
 * drops it if the window has gone. Drawing has an image and a lock of its own: draw() paints on
 * the caller's thread, and showImage() then brings the widget up to date.
 */
#include "platform/pm/window.h"

#include "platform/pm/application.h"
#include "platform/pm/control.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <QBitmap>
#include <QVariant>

namespace os2::pm {
namespace {

constexpr char HandleProperty[] = "hwnd";

/// Calls the action only while the window exists.
std::function<void()> guarded(HWND hwnd, std::function<void()> action)
{
    return [hwnd, action = std::move(action)] {
        // Looked up only when the action runs, then held until it ends, so a captured `this` stays
        // valid throughout.
        if (const auto keepAlive = findWindow(hwnd))
            action();
    };
}

} // namespace

WindowPtr windowOf(const QWidget* widget)
{
    // The climb stops at a widget that is a window in its own right, so a popup does not pass for
    // a part of its parent.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (const QVariant handle = widget->property(HandleProperty); handle.isValid())
            return findWindow(handle.toUInt());
    return nullptr;
}

Window::Window(HWND handle, WindowClass windowClass, std::shared_ptr<Queue> queue)
    : m_handle(handle), m_class(std::make_unique<WindowClass>(std::move(windowClass))), m_queue(std::move(queue))
{
    m_state.procedure = m_class->procedure;
    // Index 0 can take a pointer in any window: where pointers have 8 bytes, a class that asks for
    // 4 gets 8, and one that asks for 16 gets 16. The bytes start as zero.
    m_state.words.resize(std::max<std::size_t>(m_class->windowWords, sizeof(void*)));
}

Window::~Window() = default;

RECTL Window::bounds() const
{
    if (m_handle != HWND_DESKTOP)
        return get(&State::bounds);
    const QRect screen = screenGeometry();
    return {0, 0, screen.width(), screen.height()};
}

SIZEL Window::size() const
{
    const RECTL rectangle = bounds();
    return {rectangle.width(), rectangle.height()};
}

WindowPtr Window::topLevel()
{
    // Held for the whole climb, so that no parent changes on the way; the recursion needs the
    // mutex to be recursive.
    const std::lock_guard lock(windowMutex());
    const auto above = findWindow(parent());
    return above && above->queue() ? above->topLevel() : shared_from_this();
}

void Window::leavePlacingToQt()
{
    update([](State& state) { state.placedByQt = true; });
    later([this] { followWidget(*this); });
}

void Window::later(std::function<void()> action)
{
    action = guarded(m_handle, std::move(action));
    if (!deferUntilHandedBack(m_queue->thread(), action))
        m_queue->postAction(std::move(action));
}

void Window::notifyOwner(USHORT code, MPARAM mp2)
{
    later([=, this] { WinSendMsg(owner(), WM_CONTROL, MPFROM2SHORT(static_cast<LONG>(id()), code), mp2); });
}

void Window::realize(const CREATESTRUCT& creation)
{
    if (!isOnDesktop(*this) && !m_class->controlsObjects)
        return;
    if (m_class->makeControl)
        m_control = m_class->makeControl(*this);
    // Says that the control is settled, not that there is a widget: createWidget() may give none,
    // so users of the widget still test for null.
    m_realized = true;
    onQtThread([&] {
        m_widget = m_control ? m_control->createWidget(creation) : new QWidget;
        if (!m_widget)
            return;
        m_widget->setProperty(HandleProperty, m_handle);
        attachWidget(*this);
        applyPresParams(*this);
        if (m_control) {
            // The first text is no change to tell the owner about.
            const QSignalBlocker quiet(m_widget);
            m_control->showText(text());
        }
    });
}

void Window::deleteWidget()
{
    QWidget* const widget = std::exchange(m_widget, nullptr);
    if (!widget)
        return;
    if (!insideQtEvent()) {
        delete widget;
        return;
    }
    // Qt may be in the middle of using it, and until it has gone its signals reach the control.
    widget->hide();
    // The capture keeps the window, and with it the control, alive until the widget is destroyed
    // and this connection goes with it.
    QObject::connect(widget, &QObject::destroyed, [keepAlive = shared_from_this()] {});
    widget->deleteLater();
}

void Window::draw(const std::function<void(QImage&)>& paint)
{
    const SIZEL extent = size();
    const qreal ratio = screenPixelRatio();
    // An extent of 0 counts as 1, because a QImage without a size is null and cannot be painted
    // on. 100 by 50 at a ratio of 1.5 makes 150 by 75.
    const QSize pixels = QSize(std::max(extent.cx, 1), std::max(extent.cy, 1)) * ratio;
    {
        const std::lock_guard lock(m_imageMutex);
        if (m_image.size() != pixels) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::transparent);
        }
        paint(m_image);
    }
    // Draws made before showImage() runs share one post. m_realized is tested first, or an early
    // draw would set the flag with nothing posted to clear it.
    if (m_realized && !m_imageChanged.exchange(true))
        postToQtThread([self = shared_from_this()] { self->showImage(); });
}

QImage Window::image() const
{
    const std::lock_guard lock(m_imageMutex);
    return m_image;
}

void Window::showImage()
{
    // Cleared before the image is read, so that a draw() from now on posts again and is not lost.
    m_imageChanged = false;
    if (!m_widget)
        return;
    // Not every display can blend a top-level window with what lies behind it, but all can cut it out.
    if (m_widget->isWindow() && !m_control && !m_widget->size().isEmpty())
        m_widget->setMask(QBitmap::fromImage(image().scaled(m_widget->size()).createAlphaMask()));
    m_widget->update();
}

void withWidget(Window& window, const std::function<void(QWidget&)>& use)
{
    if (window.isRealized())
        onQtThread([&] {
            // Tested here because the widget may have gone before the call reached the Qt thread.
            if (QWidget* widget = window.widget())
                use(*widget);
        });
}

} // namespace os2::pm
