/*
 * Follows key and mouse events and keeps two records in step: a table of keys indexed by VK_*
 * code, and the KBDSTF_* shift bits. noteKeys() applies single events and catchUpWithKeys() asks
 * the display afresh; both end in publish(), which derives the VK_SHIFT entry from the shift bits
 * and hands these on together with switchNumLock() as the way back. No lock guards the records, so
 * code from other threads must go through onQtThread(), as switchNumLock() and
 * WinSetKeyboardStateTable() do.
 */
#include "platform/pm/key_states.h"

#include "platform/base/shift_state.h"
#include "platform/pm/application.h"
#include "platform/pm/qt_thread.h"
#include "platform/pm/x11.h"

#include <os2/input.h>

#include <QGuiApplication>
#include <QKeyEvent>

namespace os2::pm {
namespace {

constexpr std::pair<int, USHORT> VirtualKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_BACKTAB},
    {Qt::Key_Return, VK_NEWLINE},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CTRL},
    {Qt::Key_Alt, VK_ALT},
    {Qt::Key_Escape, VK_ESC},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PAGEUP},
    {Qt::Key_End, VK_END},
    {Qt::Key_PageDown, VK_PAGEDOWN},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_Enter, VK_ENTER},
};

/// As X names the key.
constexpr quint32 RightShiftKey = 0xFFE2;
constexpr USHORT BothShiftKeys = KBDSTF_LEFTSHIFT | KBDSTF_RIGHTSHIFT;

KEYSTATES keyStates{};
/// KBDSTF_*
USHORT shiftState = 0;

template <class Bits>
void setBits(Bits& bits, Bits mask, bool on)
{
    bits = on ? bits | mask : bits & ~mask;
}

void noteNumLock(bool on)
{
    setBits(shiftState, KBDSTF_NUMLOCK_ON, on);
    setBits(keyStates[VK_NUMLOCK], KS_TOGGLED, on);
}

/// Qt does not tell which of the two keys it is.
void noteShift(Qt::KeyboardModifiers modifiers)
{
    // If Shift is down and neither key is noted, the left one is assumed; a key already noted is
    // kept.
    if (!(modifiers & Qt::ShiftModifier))
        setBits(shiftState, BothShiftKeys, false);
    else if (!(shiftState & BothShiftKeys))
        shiftState |= KBDSTF_LEFTSHIFT;
}

void noteKey(const QKeyEvent& event)
{
    const bool down = event.type() == QEvent::KeyPress;
    if (const USHORT key = virtualKeyOf(event)) {
        setBits(keyStates[key], KS_DOWN, down);
        keyStates[key] ^= down ? KS_TOGGLED : 0;
    }
    // noteNumLock() overwrites the KS_TOGGLED bit just flipped above, so that the table and
    // shiftState agree on the lock.
    if (event.key() == Qt::Key_NumLock && down)
        noteNumLock(!(shiftState & KBDSTF_NUMLOCK_ON));
    if (event.key() == Qt::Key_Shift)
        setBits(shiftState, event.nativeVirtualKey() == RightShiftKey ? KBDSTF_RIGHTSHIFT : KBDSTF_LEFTSHIFT, down);
    else
        noteShift(event.modifiers());
}

void switchNumLock(bool on);

void publish()
{
    // Overrides what noteKey() set: with both Shift keys held, releasing one leaves VK_SHIFT down.
    setBits(keyStates[VK_SHIFT], KS_DOWN, shiftState & BothShiftKeys);
    host::noteShiftState(shiftState, switchNumLock);
}

void switchNumLock(bool on)
{
    onQtThread([on] {
        x11::setNumLock(on);
        // The display is asked again because it may not have obeyed; without an answer the wish
        // counts.
        noteNumLock(x11::numLock().value_or(on));
        publish();
    });
}

} // namespace

USHORT virtualKeyOf(const QKeyEvent& event)
{
    if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F24)
        return VK_F1 + (event.key() - Qt::Key_F1);
    if (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier))
        return VK_BACKTAB;
    const auto entry = std::ranges::find(VirtualKeys, event.key(), &std::pair<int, USHORT>::first);
    return entry == std::end(VirtualKeys) ? 0 : entry->second;
}

void noteKeys(const QInputEvent& event)
{
    // A mouse event tells only the modifiers. Repeats of a held key are left out below, since each
    // would flip KS_TOGGLED.
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        noteShift(event.modifiers());
    else if (const auto& key = static_cast<const QKeyEvent&>(event); !key.isAutoRepeat())
        noteKey(key);
    publish();
}

void catchUpWithKeys()
{
    // Such a program may still have the keyboard of a text console.
    if (startedWithoutDisplay())
        return;
    // Releases may have gone to another program, so no key is taken as still down; KS_TOGGLED
    // stays.
    for (BYTE& state : keyStates)
        setBits(state, KS_DOWN, false);
    noteShift(QGuiApplication::queryKeyboardModifiers());
    if (const auto on = x11::numLock())
        noteNumLock(*on);
    publish();
}

} // namespace os2::pm

BOOL WinSetKeyboardStateTable(KEYSTATES* states, BOOL set)
{
    using os2::pm::keyStates;
    // Setting leaves shiftState alone, so the next publish() sets KS_DOWN of VK_SHIFT from it
    // again.
    if (states)
        os2::pm::onQtThread([&] { set ? keyStates = *states : * states = keyStates; });
    return states != nullptr;
}
