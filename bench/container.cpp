/// Filling a container takes time in proportion to its records, however they arrive.

#include "bench/bench.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/frames.h>
#include <os2/resources.h>

#include <cstdlib>

#include <malloc.h>

namespace {

constexpr ULONG Few = 3'000;
constexpr ULONG Many = 30'000;
// Linear growth gives 10; a cost that grew with the square of the count would give 100 and miss
// this by far.
constexpr double Limit = 12;

// RECORDCORE comes first and the columns' values follow it, so the container can handle the record
// without knowing the rest.
struct FileRecord : RECORDCORE {
    PCSZ name;
    ULONG size;
    CDATE date;
};

// Handles the messages that are waiting and returns when there are none; it does not wait for new
// ones.
void dispatchPending()
{
    for (QMSG message{}; WinPeekMsg(&message, PM_REMOVE);)
        WinDispatchMsg(&message);
}

// Allocates all the records in one call as a linked list, fills in each, and inserts the list as a
// whole. With a count of 1 it serves insertSingly as well.
void insert(HWND container, ULONG count)
{
    const PRECORDCORE first = cnrhAllocRecords(container, sizeof(FileRecord), count);
    for (PRECORDCORE record = first; record; record = record->preccNextRecord) {
        auto& file = static_cast<FileRecord&>(*record);
        // A string literal, so the pointer stays good for as long as the record does, and nothing
        // has to be freed.
        file.name = "DOCS\\README.TXT";
        file.size = 123'456;
        file.date = {25, 11, 2000};
    }
    cnrhInsertRecords(container, nullptr, first, TRUE, "README.TXT", CRA_RECORDREADONLY, count);
}

/// Lets the window catch up after each record, as it can when another thread does the filling.
void insertSingly(HWND container, ULONG count)
{
    for (; count > 0; --count) {
        insert(container, 1);
        dispatchPending();
    }
}

// Each count and view gets a window of its own, made and destroyed outside the timing.
double secondsToFill(ULONG view, void (*fill)(HWND, ULONG), ULONG count)
{
    HWND container = NULLHANDLE;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, WC_CONTAINER, "", 0, NULLHANDLE, 0, &container);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 600, 400, SWP_SIZE | SWP_SHOW);
    // The offsets tell the container where in a FileRecord each column finds its value, so the
    // types here have to match the members.
    const CNRHFIELDDEF columns[] = {{os2::fieldOffset(&FileRecord::name), "Name", CFA_STRING, CFA_LEFT},
                                    {os2::fieldOffset(&FileRecord::size), "Size", CFA_ULONG, CFA_RIGHT},
                                    {os2::fieldOffset(&FileRecord::date), "Date", CFA_DATE, CFA_RIGHT}};
    cnrhSetFieldInfos(container, columns, std::size(columns), TRUE, 0);
    const CNRINFO info{.flWindowAttr = view};
    WinSendMsg(container, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR);

    const auto empty = [&] {
        // A count of 0 means all records, and CMA_FREE gives back their memory too, so that runs
        // do not pile up.
        WinSendMsg(container, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE));
        dispatchPending();
        // The allocator puts off sorting what was freed, and would charge that to the next insertion.
        malloc_trim(0);
    };
    const auto fillAndShow = [&] {
        fill(container, count);
        // Asking for the last record's place has all of them laid out.
        const QUERYRECORDRECT last{pointerFrom<RECORDCORE>(WinSendMsg(container, CM_QUERYRECORD, 0, CMA_LAST)), FALSE,
                                   CMA_TEXT};
        RECTL rect{};
        bench::require(WinSendMsg(container, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&last)),
                       "the records are shown");
        // Painting the records is part of the time.
        dispatchPending();
    };
    const double seconds = bench::seconds(fillAndShow, empty);
    WinDestroyWindow(frame);
    return seconds;
}

void compare(std::string_view name, ULONG view, void (*fill)(HWND, ULONG))
{
    // Each call takes the best of three runs, and the two sizes do not take turns.
    bench::report(name, secondsToFill(view, fill, Many), secondsToFill(view, fill, Few), Limit);
}

} // namespace

void runBenchmarks()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const HMQ queue = WinCreateMsgQueue(WinInitialize());
    compare("container: 30,000 records / 3,000", CV_DETAIL | CA_DETAILSVIEWTITLES, insert);
    compare("container: the same, one at a time", CV_DETAIL | CA_DETAILSVIEWTITLES, insertSingly);
    compare("container: one at a time into a tree", CV_TREE | CV_ICON | CV_MINI, insertSingly);
    WinDestroyMsgQueue(queue);
}
