// What the validator's findings read like in the editor's message.
#include "qstringPrinter.h"
#include "validationReport.h"

#include <gtest/gtest.h>

TEST(ValidationReport, eachFindingLeadsWithASentenceAndKeepsTheValidatorsLine)
{
    // The validator names elements with their namespace in braces and quotes; the readable
    // sentence drops that prefix and shows plain element names.
    const QString ns = "\"http://www.tei-c.org/ns/1.0\":";
    const struct {
        QString line;
        QString sentence;
    } cases[] = {
        {"3:27: cvc-complex-type.2.4.a: Invalid content was found starting with element 'bogus'. One of '{" + ns + "form, " + ns +
             "sense, " + ns + "re}' is expected.",
         "Element <bogus> is not allowed at this place (line 3, column 27). Expected here: <form>, <sense>, <re>."},
        {"1:80: cvc-complex-type.2.4.b: The content of element 'cit' is not complete. One of '{" + ns + "quote}' is expected.",
         "Element <cit> is not complete (line 1, column 80): an element is missing at its end. Expected here: <quote>."},
        {"2:5: cvc-complex-type.3.2.2: Attribute 'typo' is not allowed to appear in element 'form'.",
         "Attribute typo is not allowed on element <form> (line 2, column 5)."},
        {"cvc-complex-type.4: Attribute 'ident' must appear on element 'language'.",
         "Element <language> needs the attribute ident."},
        {"4:9: cvc-elt.1.a: Cannot find the declaration of element 'entri'.", "The schema knows no element <entri> (line 4, column 9)."},
        {"5:1: cvc-id.2: There are multiple occurrences of ID value 'ab_001'.", "The id \"ab_001\" is used more than once (line 5, column 1)."},
        {"6:2: cvc-something-new.7: A finding of a kind not known here.", "The entry does not follow the schema (line 6, column 2)."},
    };
    // Each report is the sentence, a newline and the validator's line indented by four spaces. A
    // finding without a line:column prefix gets no position in its sentence, and an unknown code
    // falls back to a general sentence.
    for (const auto& c : cases)
        EXPECT_EQ(readableValidationReport(c.line), c.sentence + "\n    " + c.line);

    // A long list of expected elements is shortened; lines that are no findings stay as they are.
    QString many;
    for (int i = 0; i < 20; ++i)
        many += (i ? ", " : "") + ns + "e" + QString::number(i);
    // The first line is no finding and passes through unchanged. The CRLF between the lines comes
    // out as a single newline.
    const QString report = readableValidationReport("not well-formed: x\r\n1:1: cvc-complex-type.2.4.a: Invalid content was found "
                                                    "starting with element 'x'. One of '{" + many + "}' is expected.");
    EXPECT_TRUE(report.startsWith("not well-formed: x\nElement <x> is not allowed at this place (line 1, column 1). Expected here: <e0>, "))
        << report.toStdString();
    // Of the 20 expected elements, e0 to e11 are shown and the remaining 8 are counted after an
    // ellipsis, so e12 never appears in the list.
    EXPECT_TRUE(report.contains("<e11> … (8 more).")) << report.toStdString();
    EXPECT_FALSE(report.contains("<e12>,"));
}
