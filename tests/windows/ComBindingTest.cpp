#include "StandIn.h"
#include "TempFolder.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/ComApplicationFactory.h"
#include "reportapp/com/SystemMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace vantrel::windows_test {
namespace {

using reportapp::ReportApplication;
using reportapp::ReportError;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Failures of get calls are expected with the first number and failures of slot calls with the
// second, so the number also tells which way a call went. Both have the top bit set and are
// negative once cast to the signed type of ReportError::number().
constexpr std::int32_t kInvokeFailure = static_cast<std::int32_t>(0x80041001);
constexpr std::int32_t kSlotFailure = static_cast<std::int32_t>(0x80041002);

// The stand-in's count of live objects, or 0 while it is not loaded.
long liveStandInObjects() {
    // GetModuleHandleW neither loads the library nor holds it in memory, so asking for the count
    // changes nothing.
    const HMODULE standIn = GetModuleHandleW(L"vantrel_standin.dll");
    if (!standIn)
        return 0;
    using Count = long(STDAPICALLTYPE*)();
    const auto count = reinterpret_cast<Count>(
        reinterpret_cast<void*>(GetProcAddress(standIn, "StandInLiveObjects")));
    // A loaded library without the counting function gives -1 and so fails the check for zero,
    // where 0 would pass unnoticed.
    return count ? count() : -1;
}

// Points the stand-in server at this test's configuration and call log, and checks at the
// end that every object the binding was handed has been released.
class ComBindingTest : public ::testing::Test {
protected:
    // Runs after the test body has destroyed its local objects but before the fixture's members
    // go. A reference the binding forgot to release leaves the count above zero.
    void TearDown() override { EXPECT_EQ(liveStandInObjects(), 0); }

    // An empty configuration is set as well, so in a loop of cases one with no configuration does
    // not inherit the failure set up for the case before it.
    std::shared_ptr<ReportApplication> create(const std::string& configuration = {}) {
        m_standIn.configure(configuration);
        return reportapp::com::ComApplicationFactory().create();
    }

    std::vector<std::string> calls() const { return m_standIn.calls(); }

    TempFolder m_folder;
    StandIn m_standIn{m_folder};
};

TEST_F(ComBindingTest, ApplicationMembersGoByDispatchIdWithTheirArguments) {
    // The ë stands in the source as it is, while the expected value below spells out its UTF-8
    // bytes, C3 AB. The text passes through the server's wide strings on the way, so the test
    // covers the conversion back.
    const auto application = create("appvar\tUSERPROFILE\tC:\\users\\Zoë\n");

    application->setAppProperty5(false);
    // Getting the reference is a server call of its own, so the log shows ApplicationRef before
    // AppMethod25.
    application->applicationRef()->appMethod25();
    application->logOn("alice", "s3cr\xC3\xA9t", "cms01:6400", "secWinAD", true, false);
    const std::string profile =
        application->applicationVariables()->variableByName("USERPROFILE")->variableValue();

    EXPECT_EQ(profile, "C:\\users\\Zo\xC3\xAB");
    EXPECT_GT(liveStandInObjects(), 0); // the count that TearDown expects to fall to zero
    // Strings have to arrive as VT_BSTR and booleans as VT_BOOL, in the order of the C++
    // arguments: true, false at the end of logOn becomes VARIANT_TRUE, VARIANT_FALSE.
    EXPECT_THAT(calls(), ElementsAre("app AppProperty5 put VT_BOOL VARIANT_FALSE",
                                     "app ApplicationRef get", "app AppMethod25 get",
                                     "app LogOn get VT_BSTR alice VT_BSTR s3cr\xC3\xA9t VT_BSTR "
                                     "cms01:6400 VT_BSTR secWinAD VT_BOOL VARIANT_TRUE VT_BOOL "
                                     "VARIANT_FALSE",
                                     "app ApplicationVariables get",
                                     "vars:app VariableByName get VT_BSTR USERPROFILE",
                                     "var:app/USERPROFILE VariableValue get"));
}

TEST_F(ComBindingTest, DocumentMembersGoThroughTheFunctionTableOrByNameAndExport) {
    // The document name differs from the file name on purpose of the checks: a result with "Sales
    // Q3" can only come from the document, one with "sales_2007" only from the path.
    const auto application = create("name\tsales_2007\tSales Q3\n");
    const auto document =
        application->applicationDocuments()->openDocument("C:\\reports\\sales_2007.rep");

    const std::string name = document->documentName();
    document->refreshDocument();
    document->exportPdf(m_folder.file("Sales Q3.pdf"));
    // This export takes its path by reference, so it needs a variable the callee may write to;
    // exportPdf accepts a temporary. The later comparison shows that the path comes back
    // unchanged.
    std::string excel = m_folder.file("Sales Q3.xls");
    document->exportAsExcel(excel);
    std::string rtf = m_folder.file("Sales Q3.rtf");
    document->exportAsRtf(rtf);
    std::string text = m_folder.file("Sales Q3.txt");
    document->exportAsText(text);
    document->closeDocument();

    EXPECT_EQ(name, "Sales Q3");
    EXPECT_EQ(excel, m_folder.file("Sales Q3.xls"));
    EXPECT_EQ(m_folder.read("Sales Q3.pdf"), "PDF\r\nSales Q3\r\n");
    EXPECT_EQ(m_folder.read("Sales Q3.xls"), "Excel\r\nSales Q3\r\n");
    EXPECT_EQ(m_folder.read("Sales Q3.rtf"), "RTF\r\nSales Q3\r\n");
    EXPECT_EQ(m_folder.read("Sales Q3.txt"), "TXT\r\nSales Q3\r\n");
    // closeDocument() is called with no argument, yet the server receives VT_ERROR with
    // DISP_E_PARAMNOTFOUND. That is how COM marks an omitted optional argument, and a call through
    // the function table has to pass something for it.
    EXPECT_THAT(calls(),
                ElementsAre("app ApplicationDocuments get",
                            "docs OpenDocument get VT_BSTR C:\\reports\\sales_2007.rep",
                            "doc:Sales Q3 DocumentName slot", "doc:Sales Q3 RefreshDocument slot",
                            "doc:Sales Q3 ExportPdf slot VT_BSTR " + m_folder.file("Sales Q3.pdf"),
                            "doc:Sales Q3 ExportAsExcel get VT_BYREF|VT_BSTR " + excel,
                            "doc:Sales Q3 ExportAsRtf get VT_BYREF|VT_BSTR " + rtf,
                            "doc:Sales Q3 ExportAsText get VT_BYREF|VT_BSTR " + text,
                            "doc:Sales Q3 CloseDocument slot VT_ERROR DISP_E_PARAMNOTFOUND"));
}

TEST_F(ComBindingTest, VariablesAreEnumeratedInOrderAndSetThroughAdd) {
    // The fields after var are the document, the name, the value and the prompt flag: the 1 makes
    // "Enter region:" show up as a prompt below, and the 0 leaves "Total" without the mark.
    const auto application = create("var\tSales\tEnter region:\tWest\t1\n"
                                    "var\tSales\tTotal\t12.5\t0\n");
    const auto document =
        application->applicationDocuments()->openDocument("C:\\reports\\Sales.rep");
    const auto variables = document->variables();

    std::vector<std::string> seen;
    for (const auto& variable : variables->items()) {
        // Name, value and flag are read in separate statements because the call log is compared in
        // order, and C++ does not fix the order in which the operands of one + expression are
        // evaluated.
        std::string entry = variable->variableName();
        entry += "=" + variable->variableValue();
        entry += variable->promptFlag() ? " prompt" : "";
        seen.push_back(entry);
    }
    // Adding a name that exists gives access to the existing variable: the value set through the
    // first add is read back through the second, made anew by name.
    variables->add("Enter region:")->setValue("N\xC3\xB6rth");
    const std::string applied = variables->add("Enter region:")->variableValue();

    EXPECT_THAT(seen, ElementsAre("Enter region:=West prompt", "Total=12.5"));
    EXPECT_EQ(applied, "N\xC3\xB6rth");
    // The enumerator is requested once for the whole loop, and the variables follow in the order
    // of the configuration.
    const std::vector<std::string> expected = {
        "app ApplicationDocuments get",
        "docs OpenDocument get VT_BSTR C:\\reports\\Sales.rep",
        "doc:Sales Variables get",
        "vars:Sales _NewEnum get",
        "var:Sales/Enter region: VariableName get",
        "var:Sales/Enter region: VariableValue get",
        "var:Sales/Enter region: PromptFlag get",
        "var:Sales/Total VariableName get",
        "var:Sales/Total VariableValue get",
        "var:Sales/Total PromptFlag get",
        "vars:Sales Add get VT_BSTR Enter region:",
        "var:Sales/Enter region: Value put VT_BSTR N\xC3\xB6rth",
        "vars:Sales Add get VT_BSTR Enter region:",
        "var:Sales/Enter region: VariableValue get",
    };
    EXPECT_THAT(calls(), ElementsAreArray(expected));
}

struct FailureCase {
    const char* configuration;
    std::function<void(ReportApplication&)> call;
    std::int32_t number;
    const char* description;
};

TEST_F(ComBindingTest, FailuresCarryTheServersNumberAndDescription) {
    // Opening is the first step of the cases that fail on a document, including the one where the
    // opening itself is what fails.
    const auto open = [](ReportApplication& application) {
        return application.applicationDocuments()->openDocument("C:\\reports\\Sales.rep");
    };
    // The numbers follow the kind of call: RefreshDocument, DocumentName and ExportPdf are slot
    // calls, the others go through get. A failure marked deferred must look the same to the caller
    // as an immediate one. The "*" in place of a document name has to match Sales too. The last
    // two cases configure no failure; the missing folder and the unknown variable cause it.
    const FailureCase cases[] = {
        {"fail\tapp\tLogOn\tWrong user name or password",
         [](ReportApplication& a) { a.logOn("bob", "x", "cms", "secWinAD", true, false); },
         kInvokeFailure, "Wrong user name or password"},
        {"fail\tSales\tOpenDocument\tThe file C:\\reports\\Sales.rep is damaged\tdeferred",
         [&](ReportApplication& a) { open(a); }, kInvokeFailure,
         "The file C:\\reports\\Sales.rep is damaged"},
        {"fail\tSales\tRefreshDocument\tThe database is not available",
         [&](ReportApplication& a) { open(a)->refreshDocument(); }, kSlotFailure,
         "The database is not available"},
        {"fail\tSales\tDocumentName\tNo document",
         [&](ReportApplication& a) { open(a)->documentName(); }, kSlotFailure, "No document"},
        {"fail\t*\tExportAsRtf\tRTF is not licensed",
         [&](ReportApplication& a) {
             // The path has to be a named variable because exportAsRtf takes it by a reference it
             // may write to.
             std::string path = "C:\\out\\Sales.rtf";
             open(a)->exportAsRtf(path);
         },
         kInvokeFailure, "RTF is not licensed"},
        {"", [&](ReportApplication& a) { open(a)->exportPdf("C:\\no such folder\\Sales.pdf"); },
         kSlotFailure, "Cannot export the document to \"C:\\no such folder\\Sales.pdf\""},
        {"", [](ReportApplication& a) { a.applicationVariables()->variableByName("HOME"); },
         kInvokeFailure, "There is no variable named \"HOME\""},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.configuration);
        // Created anew in each round, so a case starts with an application that no earlier failure
        // has touched, and it is released before the next configuration is set.
        const auto application = create(failure.configuration);
        try {
            failure.call(*application);
            // ADD_FAILURE records the problem without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const ReportError& error) {
            EXPECT_EQ(error.number(), failure.number);
            EXPECT_EQ(error.description(), failure.description);
        }
    }
}

TEST_F(ComBindingTest, AFailureWithoutDescriptionGetsTheSystemsText) {
    // Nothing stands between the last tab and the line break, so the server reports a number with
    // an empty description.
    const auto application = create("fail\tSales\tRefreshDocument\t\n");
    const auto document =
        application->applicationDocuments()->openDocument("C:\\reports\\Sales.rep");
    try {
        document->refreshDocument();
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.number(), kSlotFailure);
        // The system's wording depends on its language, so the test asks only that there is some
        // text.
        EXPECT_FALSE(error.description().empty());
    }
}

// Each call on the application and on a document from another thread: 0 or the error's number.
std::vector<std::int32_t> callFromAnotherThread(ReportApplication& application,
                                                reportapp::ReportDocument& document) {
    // Written by the other thread and read here only after join(), so it needs no lock.
    std::vector<std::int32_t> numbers;
    std::thread other([&] {
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { application.appMethod25(); }, [&] { document.refreshDocument(); }}) {
            // Errors are caught within the thread, because an exception that leaves a thread's
            // function ends the program. Each call adds one number, so the second is still made
            // and reported when the first fails.
            try {
                call();
                numbers.push_back(0);
            } catch (const ReportError& error) {
                numbers.push_back(error.number());
            }
        }
    });
    other.join();
    return numbers;
}

TEST_F(ComBindingTest, ObjectsOfTheMultithreadedApartmentTakeCallsFromAnyThread) {
    const auto application = create();
    const auto document =
        application->applicationDocuments()->openDocument("C:\\reports\\Sales.rep");

    EXPECT_TRUE(application->callableFromAnyThread());
    // The two calls cover both ways into the server, AppMethod25 through get and RefreshDocument
    // through a slot. The log that follows confirms that both arrived.
    EXPECT_THAT(callFromAnotherThread(*application, *document), ElementsAre(0, 0));
    EXPECT_THAT(calls(), ElementsAre("app ApplicationDocuments get",
                                     "docs OpenDocument get VT_BSTR C:\\reports\\Sales.rep",
                                     "app AppMethod25 get", "doc:Sales RefreshDocument slot"));
}

TEST_F(ComBindingTest, ObjectsOfASingleThreadedApartmentRefuseOtherThreads) {
    m_standIn.configure("");
    // Starts as true, the opposite of what is expected, so the check fails if the thread never
    // sets it.
    bool anyThread = true;
    std::vector<std::int32_t> numbers;
    // A thread of its own is used because the choice of apartment holds for a whole thread and
    // would otherwise affect the tests that run later on this one.
    std::thread owner([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        {
            // The inner block releases the application and the document before CoUninitialize. COM
            // objects must not be used or released once their thread has closed its apartment.
            const auto application = reportapp::com::ComApplicationFactory().create();
            const auto document =
                application->applicationDocuments()->openDocument("C:\\reports\\Sales.rep");
            anyThread = application->callableFromAnyThread();
            // The owner waits in join() meanwhile and handles no window messages. A call forwarded
            // to its apartment would wait for it forever, so the refusal has to happen on the
            // calling thread.
            numbers = callFromAnotherThread(*application, *document);
        }
        CoUninitialize();
    });
    owner.join();

    const auto wrongThread = static_cast<std::int32_t>(RPC_E_WRONG_THREAD);
    EXPECT_FALSE(anyThread);
    EXPECT_THAT(numbers, ElementsAre(wrongThread, wrongThread));
    // The refused calls are absent from the log: they were stopped in the binding and did not
    // reach the server.
    EXPECT_THAT(calls(), ElementsAre("app ApplicationDocuments get",
                                     "docs OpenDocument get VT_BSTR C:\\reports\\Sales.rep"));
}

TEST_F(ComBindingTest, AnApplicationThatCannotBeCreatedIsAReportError) {
    try {
        // The text "no licence" does not come back in the error. The description is made from the
        // code that the failed creation returned, with the name of the application in front.
        create("fail\tapp\tcreate\tno licence\n");
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_EQ(error.number(), static_cast<std::int32_t>(REGDB_E_CLASSNOTREG));
        EXPECT_EQ(error.description(),
                  "Cannot create the report application \"BusinessObjects.Application\": it is "
                  "not registered on this computer (install or repair it) "
                  "(REGDB_E_CLASSNOTREG, 0x80040154)");
    }
}

TEST(CannotCreateReasonTest, SaysAMissingApplicationInWordsWithTheCodeAfterThem) {
    using reportapp::com::cannotCreateReason;
    // This code gets "not installed", while REGDB_E_CLASSNOTREG in the test above gets "not
    // registered", since the two call for different action by the user.
    EXPECT_EQ(cannotCreateReason(static_cast<std::uint32_t>(CO_E_CLASSSTRING)),
              "it is not installed on this computer (CO_E_CLASSSTRING, 0x800401F3)");
    // Other codes keep the system's own text.
    EXPECT_EQ(cannotCreateReason(static_cast<std::uint32_t>(E_ACCESSDENIED)),
              reportapp::com::systemMessage(static_cast<std::uint32_t>(E_ACCESSDENIED)));
}

} // namespace
} // namespace vantrel::windows_test
