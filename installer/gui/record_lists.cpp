/*
 * Sets up the columns and views of containers, and shows configuration items as records whose
 * selection can be carried back to the items. ConfigurationList links each record to its item on
 * append(); applySelection() later follows these links, so the items must outlive the records.
 */
#include "installer/gui/record_lists.h"

#include "installer/gui/shared_resources.h"

namespace {

// The container reads `type` and `description` through their offsets, given as columns in the
// constructor. It holds only the pointers, so the strings must live as long as the record.
struct ItemRecord : RECORDCORE {
    BSConfigBase* item;
    PCSZ type;
    PCSZ description;
};

} // namespace

void guiSetColumns(HWND container, std::span<const CNRHFIELDDEF> columns, ULONG lastLeft, LONG splitPosition)
{
    cnrhClearFieldInfos(container, FALSE);
    const CNRINFO info{.pFieldInfoLast = cnrhSetFieldInfos(container, columns.data(), columns.size(), TRUE, lastLeft),
                       .xVertSplitbar = splitPosition};
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR);
}

void guiSetContainerView(HWND container, ULONG attributes)
{
    const CNRINFO info{.flWindowAttr = attributes, .slBitmapOrIcon = {guiMiniIconWidth(), guiMiniIconWidth()}};
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR | CMA_SLBITMAPORICON);
}

ConfigurationList::ConfigurationList(HWND container, LONG splitPosition) : m_container(container)
{
    const CNRHFIELDDEF columns[] = {
        {os2::fieldOffset(&ItemRecord::type), "Type", CFA_STRING, CFA_LEFT},
        {os2::fieldOffset(&ItemRecord::description), "Configuration data", CFA_STRING, CFA_LEFT},
    };
    guiSetContainerView(container, DetailsView);
    guiSetColumns(container, columns, 0, splitPosition);
}

void ConfigurationList::append(const std::vector<BSConfigBase*>& items)
{
    guiAppendRecords<ItemRecord>(m_container, items, [&](ItemRecord& record, BSConfigBase* item) {
        record.item = item;
        record.type = item->getTypeName();
        // A deque does not move its elements when it grows at the end, so the c_str() pointers of
        // earlier records stay valid.
        record.description = m_descriptions.emplace_back(item->describe()).c_str();
    });
}

void ConfigurationList::applySelection() const
{
    const auto apply = [](HWND, PRECORDCORE record, USERVALUE, USERVALUE) -> ULONG {
        // CRA_SELECTED is the container's own mark.
        static_cast<ItemRecord*>(record)->item->setSelected(record->flRecordAttr & CRA_SELECTED);
        return 0;
    };
    cnrhForAllRecords(m_container, nullptr, apply, 0, 0);
}
