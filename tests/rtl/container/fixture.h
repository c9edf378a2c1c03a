/*
 * Provides the window, the records and the log of notifications that the container tests share.
 * After create() the container's owner is a client window whose procedure turns each notification
 * into a short line in m_told and then lets m_answer react. The helpers wrap single container
 * messages, so a test can work with record pointers and names. Because create() sets m_view, it
 * has to run before any of them.
 */
#pragma once

#include "rtl/helpers/window/cnrh.h"
#include "tests/support/container.h"

#include <deque>

// Derives from RECORDCORE so that the container's pointers can be cast back with static_cast. The
// memory comes from the container and no constructor runs, so the fields must stay plain data.
struct FileRecord : RECORDCORE {
    PCSZ name;
    ULONG size;
    CDATE date;
    CTIME time;
};

/// A container in a frame, whose owner writes down what it is told.
class ContainerTest : public test::WindowTest {
protected:
    using Rows = test::Container::Rows;
    static constexpr ULONG ContainerId = 202;

    // The window procedure is static and gets no object, so it finds the running test through this
    // pointer.
    ContainerTest() { s_test = this; }

    void create(ULONG view = CV_TREE | CV_ICON | CV_MINI, ULONG style = 0)
    {
        WinRegisterClass("Owner", ownerProcedure, 0, 0);
        const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, "Owner", "Records", 0, 0, 0, &m_owner);
        WinSetWindowPos(frame, HWND_TOP, 50, 50, 400, 240, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        // The client window is both parent and owner, which is what brings WM_CONTROL to
        // ownerProcedure.
        m_view = WinCreateWindow(m_owner, WC_CONTAINER, "", WS_VISIBLE | style, 10, 20, 380, 200, m_owner, HWND_TOP,
                                 ContainerId);
        setInfo({.flWindowAttr = view}, CMA_FLWINDOWATTR);
        test::dispatchMessages();
    }

    // Just the members named by the bits in fields take effect; the rest of info may stay zero.
    void setInfo(const CNRINFO& info, ULONG fields) { WinSendMsg(m_view, CM_SETCNRINFO, MPFROMP(&info), fields); }

    PFIELDINFO setColumns(ULONG index = 0)
    {
        const CNRHFIELDDEF columns[] = {{os2::fieldOffset(&FileRecord::name), "Name", CFA_STRING, CFA_LEFT},
                                        {os2::fieldOffset(&FileRecord::size), "Size", CFA_ULONG, CFA_RIGHT},
                                        {os2::fieldOffset(&FileRecord::date), "Date", CFA_DATE, CFA_RIGHT},
                                        {os2::fieldOffset(&FileRecord::time), "Time", CFA_TIME, CFA_RIGHT}};
        return cnrhSetFieldInfos(m_view, columns, std::size(columns), TRUE, index);
    }

    FileRecord* allocate(const std::string& name)
    {
        auto* record = static_cast<FileRecord*>(cnrhAllocRecords(m_view, sizeof(FileRecord), 1));
        // A deque does not move its elements when it grows at the end, so earlier c_str() pointers
        // stay valid. In a vector, short strings would move along with their characters.
        record->name = m_names.emplace_back(name).c_str();
        return record;
    }

    // Records are expanded by default, so that children added later show up in rows() at once.
    FileRecord* add(const std::string& name, PRECORDCORE parent = nullptr, ULONG attributes = CRA_EXPANDED)
    {
        FileRecord* record = allocate(name);
        EXPECT_NE(cnrhInsertRecords(m_view, parent, record, TRUE, record->name, attributes, 1), 0u);
        return record;
    }

    // The message takes an array of pointers, hence the address of the parameter. By default the
    // record is freed too and the caller's pointer is dead afterwards; pass 0 to keep it.
    LONG remove(PRECORDCORE record, USHORT flags = CMA_FREE)
    {
        return LONGFROMMP(WinSendMsg(m_view, CM_REMOVERECORD, MPFROMP(&record), MPFROM2SHORT(1, flags)));
    }

    void select(PRECORDCORE record)
    {
        // Unlike removal, this message takes the record itself and not an array.
        WinSendMsg(m_view, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(TRUE, CRA_SELECTED));
    }

    // A null record is "none". Others must be a FileRecord, as the name is read from the derived
    // part.
    static std::string nameOf(PRECORDCORE record) { return record ? static_cast<FileRecord*>(record)->name : "none"; }
    static SHORT byName(PRECORDCORE a, PRECORDCORE b, PVOID)
    {
        return static_cast<SHORT>(nameOf(a).compare(nameOf(b)));
    }

    /// What the owner has been told since the last call.
    Rows told()
    {
        // Handles waiting messages first, so that posted notifications are in the log as well.
        test::dispatchMessages();
        return std::exchange(m_told, {});
    }

    HWND m_owner = NULLHANDLE;
    test::Container m_view{NULLHANDLE};
    /// Sees the owner's messages after they have been written down.
    std::function<MRESULT(ULONG, MPARAM, MPARAM)> m_answer;

private:
    static std::string describe(USHORT code, MPARAM mp2)
    {
        switch (code) {
        case CN_EMPHASIS: {
            const PRECORDCORE record = pointerFrom<NOTIFYRECORDEMPHASIS>(mp2)->pRecord;
            // The sign comes from the record's state at this moment, so the text has to be made
            // while the notification is being handled.
            return (record->flRecordAttr & CRA_SELECTED ? "+" : "-") + nameOf(record);
        }
        case CN_ENTER: return "enter " + nameOf(pointerFrom<NOTIFYRECORDENTER>(mp2)->pRecord);
        case CN_CONTEXTMENU: return "menu " + nameOf(pointerFrom<RECORDCORE>(mp2));
        case CN_INITDRAG: return "drag " + nameOf(pointerFrom<RECORDCORE>(mp2));
        case CN_HELP: return "help " + nameOf(pointerFrom<RECORDCORE>(mp2));
        // An unexpected code appears as a number and makes the comparison fail instead of going
        // unnoticed.
        default: return std::to_string(code);
        }
    }

    static MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        // Written down before m_answer runs, because the answer may free the record that is being
        // described.
        if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == ContainerId)
            s_test->m_told.push_back(describe(SHORT2FROMMP(mp1), mp2));
        if (s_test->m_answer && (msg == WM_CONTROL || msg == WM_COMMAND || msg == WM_DRAWITEM || msg == DM_DROP))
            return s_test->m_answer(msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    // The parent of the client is the frame; destroying it takes the client and the container
    // along.
    void TearDown() override { WinDestroyWindow(WinQueryWindow(m_owner, QW_PARENT)); }

    static inline ContainerTest* s_test = nullptr;
    // Owns the text behind FileRecord::name. It is destroyed after TearDown, so the names outlive
    // the container.
    std::deque<std::string> m_names;
    Rows m_told;
};
