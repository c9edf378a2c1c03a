/*
 * Takes back configuration changes in five passes over the same list, one for each kind of item.
 * undoEach picks the selected items of its kind, runs the given action and reports each one as
 * done or failed, so one failure does not stop the rest. The order of the passes is the order of
 * undoing, whatever the order of the list.
 */
#include "installer/engine/config_undo.h"

#include "installer/engine/globals.h"

namespace {

template <class Item, class Undo>
void undoEach(const std::vector<BSConfigBase*>& items, Item* (BSConfigBase::*downcast)(), db::Event done,
              db::Event failed, const FEUndoReport& report, Undo undo)
{
    for (BSConfigBase* item : items) {
        // The downcast gives null for an item of another kind, which is left to its own pass.
        Item* const ofKind = (item->*downcast)();
        if (!ofKind || !item->isSelected())
            continue;
        try {
            undo(*ofKind);
        } catch (const BSConfigExcpt&) {
            // Only a BSConfigExcpt counts as a failed item; any other exception ends the whole
            // undoing.
            report(*item, failed);
            continue;
        }
        report(*item, done);
    }
}

} // namespace

void dvkUndoConfiguration(const std::vector<BSConfigBase*>& items, BSConfigSysFile* configSys, HAB anchorBlock,
                          const FEUndoReport& report)
{
    undoEach(items, &BSConfigBase::asDeleteWPSObject, db::ObjectDestroyed, db::ObjectNotDestroyed, report,
             [](BSDeleteWPSObject& item) { item.destroyObject(); });
    undoEach(items, &BSConfigBase::asUnreplaceClass, db::ClassUnreplaced, db::ClassNotUnreplaced, report,
             [](BSUnreplaceClass& item) {
                 item.unreplaceClass();
                 // Set after the call, so a replacement that could not be undone does not lead to
                 // a desktop restart.
                 G_DvkGlobals.classesChanged = true;
             });
    undoEach(items, &BSConfigBase::asDeregisterClass, db::ClassDeregistered, db::ClassNotDeregistered, report,
             [](BSDeregisterClass& item) {
                 item.deregisterClass();
                 G_DvkGlobals.classesChanged = true;
             });
    undoEach(items, &BSConfigBase::asConfigSys, db::ConfigSysUndone, db::ConfigSysNotUndone, report,
             [&](BSConfigSys& item) {
                 // Thrown inside the action, so that undoEach reports every CONFIG.SYS item as
                 // failed and still goes on to the profile entries.
                 if (!configSys)
                     throw BSConfigExcpt(cfg::ConfigSysUnreadable);
                 configSys->applyChange(&item, nullptr);
             });
    undoEach(items, &BSConfigBase::asClearProfile, db::ProfileCleared, db::ProfileNotCleared, report,
             [&](BSClearProfile& item) { item.clearEntry(anchorBlock); });
}
