/*
 * Runs small REXX programs through an FERexx object and checks what comes back as text, result
 * code or exception. Macros are stored first, then run directly or through =("name args") calls
 * embedded in a string, which expandCalls() replaces in place. Stored macros stay in the fixture's
 * object for the rest of a test, so later calls may build on earlier ones.
 */
#include "installer/engine/fe_rexx.h"
#include "rtl/helpers/heap.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/installer/engine/support/scripted_ui.h"

#include <os2/environment.h>

#include <gtest/gtest.h>

namespace {

class Macros : public testing::Test {
protected:
    BSString run(const BSString& code)
    {
        BSString result;
        return m_rexx.storeAndRun("TEST", code, {}, result) == FERexx::Success ? result : "(failed)";
    }

    BSString expand(BSString text)
    {
        EXPECT_TRUE(m_rexx.expandCalls(text, nullptr, nullptr)) << text;
        return text;
    }

    FERexx m_rexx;
};

TEST_F(Macros, AreCollectedByNameAndMadeOneLine)
{
    EXPECT_EQ(m_rexx.collectMacros("<REXX NAME=twice>return 'old'</REXX><REXX>return 'nameless'</REXX>"
                                   "<rexx name=\"Twice\">\r\n    parse arg text \r\n"
                                   "    return text || ,\r\n     text\r\n</rexx>"),
              2u);
    // The later Twice replaces twice, as names ignore case. Without arguments it yields nothing,
    // and an unclosed call stays as it is.
    EXPECT_EQ(expand(R"(<=("twice a b")|=("TWICE")|=("unclosed)"), R"(<a ba b||=("unclosed)");

    BSString result;
    EXPECT_EQ(m_rexx.runMacro("", {}, result), FERexx::NoName);
    EXPECT_EQ(m_rexx.runMacro("OTHER", {}, result), FERexx::UnknownMacro);
    EXPECT_EQ(m_rexx.storeAndRun("BAD", "if then", {}, result), FERexx::InterpreterFailed);
}

TEST_F(Macros, FailedCallsVanishAndTheFirstIsReported)
{
    m_rexx.storeMacro("OK", "return 'ok'");
    PSZ text = heap::copy(R"(=("ok") =("none 1") =("") =("ok"))");
    PSZ failText = nullptr;
    int failOffset = 0;
    EXPECT_FALSE(m_rexx.expandCalls(&text, &failOffset, &failText));
    // The offset counts in the partly expanded text: after "ok " the call starts at 3, and its
    // name at 6.
    EXPECT_EQ(failOffset, 6);
    EXPECT_EQ(heap::take(failText), "none 1");

    EXPECT_TRUE(m_rexx.expandCalls(&text, &failOffset, &failText));
    EXPECT_EQ(failOffset, -1);
    EXPECT_EQ(failText, nullptr);
    EXPECT_EQ(heap::take(text), "ok   ok");
}

TEST_F(Macros, ResultsAreExpandedUnlessThatNeverEnds)
{
    test::useMessageFile();
    m_rexx.storeMacro("DOWN", R"(n = arg(1); if n = 0 then return ''; return n'=("down' n - 1'")')");
    // Recursion that ends is allowed: 3 gives 3=("down 2"), and so on down to 0, which returns
    // nothing. Two equal calls side by side are no recursion.
    EXPECT_EQ(expand(R"(=("down 3")=("down 3"))"), "321321");
    m_rexx.storeMacro("PAIR", R"(return '=("down 1")=("down 1")')");
    EXPECT_EQ(expand(R"(=("pair"))"), "11");

    m_rexx.storeMacro("SELF", R"(return 'x=("self")')");
    m_rexx.storeMacro("PING", R"(return '=("down 1")=("pong")')");
    m_rexx.storeMacro("PONG", R"(return '=("ping")')");
    m_rexx.storeMacro("GROW", R"(return '=("grow' arg(1) arg(1)'")')");
    // Looking for a repeated call text would not be enough: "down -1" counts away from 0 and "grow
    // x" doubles its argument. The error names the outermost call.
    for (const std::string call : {"self", "ping", "down -1", "grow x"}) {
        try {
            expand("=(\"" + call + "\")");
            ADD_FAILURE() << call;
        } catch (const FEFatalErrorExcpt& error) {
            EXPECT_EQ(error.description, dvkMessage(msg::EndlessRexxCall, {call}));
        }
    }
}

TEST_F(Macros, UseTheEnvironment)
{
    // Setting puts the name in upper case but reading does not, hence the empty third value.
    EXPECT_EQ(run("return DvrexxPutEnv('colour', 'red') DvrexxGetEnv('COLOUR') DvrexxGetEnv('colour')"), "0 red ");
    std::string value;
    EXPECT_EQ(DosScanEnv("COLOUR", value), NO_ERROR);
    EXPECT_EQ(run("return DvrexxPutEnv('colour') DvrexxPutEnv('a=b', 'c')"), "0 1");
    EXPECT_EQ(DosScanEnv("COLOUR", value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(run("return DvrexxPutEnv('', 'x')"), "(failed)");
    EXPECT_EQ(run("return DvrexxGetEnv()"), "(failed)");
}

TEST_F(Macros, ShowMessages)
{
    test::ui.answers = {MBID_YES};
    // Style 20 is MB_YESNO (4) plus MB_QUERY (16). The answers are MBID_YES (6) and, for the box
    // without a scripted answer, MBID_OK (1).
    EXPECT_EQ(run("return DvrexxShowMessage('Title', 'Text', 20) DvrexxShowMessage()"), "6 1");
    ASSERT_EQ(test::ui.boxes.size(), 2u);
    EXPECT_EQ(test::ui.boxes[0].title + test::ui.boxes[0].text, "TitleText");
    EXPECT_EQ(test::ui.boxes[0].style, MB_YESNO | MB_QUERY);
}

} // namespace
