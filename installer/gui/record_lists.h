#pragma once
/// Containers that list what a package of the database consists of.

#include "installer/config/bs_config.h"
#include "rtl/helpers/window/cnrh.h"

#include <deque>

constexpr ULONG DetailsView = CV_DETAIL | CA_DETAILSVIEWTITLES;

/// Replaces the container's columns. Its split bar comes behind the column `lastLeft`.
void guiSetColumns(HWND container, std::span<const CNRHFIELDDEF> columns, ULONG lastLeft, LONG splitPosition);

void guiSetContainerView(HWND container, ULONG attributes);

/// Appends a read-only record for each element, in one step, after `fill(record, element)`.
template <class Record, class Elements, class Fill>
void guiAppendRecords(HWND container, const Elements& elements, Fill fill)
{
    const PRECORDCORE first = cnrhAllocRecords(container, sizeof(Record), elements.size());
    PRECORDCORE record = first;
    for (auto element = elements.begin(); record; ++element, record = record->preccNextRecord) {
        record->flRecordAttr = CRA_RECORDREADONLY;
        fill(static_cast<Record&>(*record), *element);
    }
    cnrhInsertRecords(container, nullptr, first, TRUE, nullptr, CRA_RECORDREADONLY, elements.size());
}

/// Shows configuration items in a container that is empty so far, and keeps their texts.
class ConfigurationList {
public:
    ConfigurationList(HWND container, LONG splitPosition);

    void append(const std::vector<BSConfigBase*>& items);
    /// Once the records have been removed.
    void releaseTexts() { m_descriptions.clear(); }
    /// Selects each item whose record is selected, and deselects the others.
    void applySelection() const;

private:
    HWND m_container;
    std::deque<BSString> m_descriptions;
};
