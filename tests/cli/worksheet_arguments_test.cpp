// SPDX-License-Identifier: GPL-3.0-or-later
// The words after "tavik worksheet" as the job they ask for. The errors,
// their exit status and their one line are checked on the real program in
// worksheet_command_test.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "cli/worksheet_arguments.h"

namespace tavik {
namespace {

using Target = WorksheetJob::Target;

// One command line and the job it must parse to. Rows are filled by position, so a new field
// belongs at the end with a default, as answers has; a row that says nothing about answers expects
// AfterEach.
struct JobCase {
  QStringList words;
  ProblemOptions options;
  int count;
  int sets;
  // Empty means that no --seed was given. That is not the same as a seed of 0, which the rows with
  // "--seed 0" expect as a real value.
  std::optional<std::uint64_t> seed;
  Target target;
  // Compared with job.printer when the target is Printer and with job.file otherwise. Standard
  // output has "-" here, and the default queue has the empty string.
  QString where;  // file or queue
  bool force;
  AnswerPages answers = AnswerPages::AfterEach;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JobCase. A failing row then shows its words instead of raw bytes.
void PrintTo(const JobCase& c, std::ostream* out) { *out << c.words.join(u' ').toStdString(); }

class ArgumentsTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(ArgumentsTest, GiveTheJob) {
  const JobCase& c = GetParam();
  const WorksheetArguments parsed = parseWorksheetArguments(c.words);
  // Stops here on a refused line, since comparing the job's fields would only bury the parser's
  // own error, which is printed instead.
  ASSERT_EQ(parsed.action, WorksheetArguments::Action::Run) << parsed.error.toStdString();
  const WorksheetJob& job = parsed.job;
  EXPECT_EQ(job.options, c.options);
  EXPECT_EQ(job.count, c.count);
  EXPECT_EQ(job.sets, c.sets);
  EXPECT_EQ(job.seed, c.seed);
  EXPECT_EQ(job.target, c.target);
  EXPECT_EQ(c.target == Target::Printer ? job.printer : job.file, c.where);
  EXPECT_EQ(job.force, c.force);
  EXPECT_EQ(job.answers, c.answers);
}

// The options expected when the words give neither a kind nor a switch.
const ProblemOptions kFirst{};
QString kind(int number) { return QString::number(number); }

// Each row spells out the full job, so the options it leaves out check the defaults too: 10
// problems, 1 set and no seed. The numeric rows reach the upper ends, 1000 problems, 500 sets and
// the largest 64-bit seed, and one mixes ordinary and full-width digits in a single number, "1０0"
// for 100.
INSTANTIATE_TEST_SUITE_P(
    Words, ArgumentsTest,
    ::testing::Values(
        JobCase{{"-o", "a.pdf"}, kFirst, 10, 1, std::nullopt, Target::File, "a.pdf", false},
        JobCase{{"--kind", "異分母たし算", "--whole", "--hard", "--count", "10", "--sets", "30",
                 "--seed", "2026", "-o", "homework.pdf"},
                {ProblemKind::DiffDenAdd, 1, 1}, 10, 30, 2026, Target::File, "homework.pdf", false},
        JobCase{{"--kind", "7", "--count", "1000", "--sets", "500", "-o", "-"},
                {ProblemKind::Reduce, 0, 0}, 1000, 500, std::nullopt, Target::StandardOutput, "-", false},
        JobCase{{"--kind=約分", "-ox.pdf", "--force", "--seed", "18446744073709551615"},
                {ProblemKind::Reduce, 0, 0}, 10, 1, 18446744073709551615ULL, Target::File, "x.pdf", true},
        // Full-width digits, as typed with a Japanese input method on.
        JobCase{{"--kind", "３", "--count", "１５", "--sets=２", "--seed", "２０２６", "-o", "f"},
                {ProblemKind::DiffDenAdd, 0, 0}, 15, 2, 2026, Target::File, "f", false},
        JobCase{{"--kind=７", "--count", "1０0", "--seed", "０", "-o", "f"}, {ProblemKind::Reduce, 0, 0},
                100, 1, 0, Target::File, "f", false},
        JobCase{{"--count", "１９", "--seed", "９", "-o", "f"}, kFirst, 19, 1, 9, Target::File, "f",
                false},
        // A switch given twice asks for nothing different.
        JobCase{{"--whole", "--whole", "-o", "f"}, {ProblemKind::SameDenAdd, 1, 0}, 10, 1,
                std::nullopt, Target::File, "f", false},
        JobCase{{"--answers", "at-end", "-o", "f"}, kFirst, 10, 1, std::nullopt, Target::File, "f",
                false, AnswerPages::AtEnd},
        JobCase{{"--answers=none", "--printer"}, kFirst, 10, 1, std::nullopt, Target::Printer, "",
                false, AnswerPages::None},
        JobCase{{"--answers", "after-each", "-o", "f"}, kFirst, 10, 1, std::nullopt, Target::File,
                "f", false, AnswerPages::AfterEach},
        // A file name that starts with a dash is still -o's value.
        JobCase{{"-o", "--printer"}, kFirst, 10, 1, std::nullopt, Target::File, "--printer", false},
        // --printer: a name, the default queue at the end, before an option,
        // or given as the empty name.
        JobCase{{"--printer", "office"}, kFirst, 10, 1, std::nullopt, Target::Printer, "office", false},
        JobCase{{"--printer=office", "--hard"}, {ProblemKind::SameDenAdd, 0, 1}, 10, 1, std::nullopt,
                Target::Printer, "office", false},
        JobCase{{"--kind", "5", "--printer"}, {ProblemKind::Multiply, 0, 0}, 10, 1, std::nullopt,
                Target::Printer, "", false},
        JobCase{{"--printer", "--count", "3"}, kFirst, 3, 1, std::nullopt, Target::Printer, "", false},
        JobCase{{"--printer", ""}, kFirst, 10, 1, std::nullopt, Target::Printer, "", false},
        JobCase{{"--seed", "0", "--printer", "--whole"}, {ProblemKind::SameDenAdd, 1, 0}, 10, 1, 0,
                Target::Printer, "", false}));

// Arguments count from 1 and kind indexes from 0: "1" must give index 0 and "7" index 6, the same
// kinds as the names in this list. The order of the names therefore matters.
TEST(KindArgument, NamesAndNumbersOfTheSevenKinds) {
  const QStringList names{"同分母たし算", "同分母ひき算", "異分母たし算", "異分母ひき算",
                          "かけ算",       "わり算",       "約分"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(kindFromArgument(names[i]), problemKindFromIndex(i)) << i;
    EXPECT_EQ(kindFromArgument(kind(i + 1)), problemKindFromIndex(i)) << i;
  }
  const QStringList fullWidth{"１", "２", "３", "４", "５", "６", "７"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(kindFromArgument(fullWidth[i]), problemKindFromIndex(i)) << i;
  // Just outside the range in both digit widths, part of a name, signs, spaces, decimals, trailing
  // letters, and an Arabic-Indic one. The last is a decimal digit in Unicode as well, so accepting
  // full-width digits must not mean accepting any digit.
  for (const char* bad : {"0", "8", "", "たし算", "1.0", "+1", " 1", "０", "８", "１．０", "01x", "١"})
    EXPECT_EQ(kindFromArgument(QString::fromUtf8(bad)), std::nullopt) << bad;
}

// An option with a value given twice: which one was meant is unknown, so
// neither is taken. The line names the option and both values.
struct RepeatCase {
  QStringList words;
  // Pieces that the error must contain. Values are written with their quotes, so "5" has to appear
  // as a quoted value and not as a stray digit in the line.
  QStringList said;
};

class RepeatedOption : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedOption, IsBadUsage) {
  const RepeatCase& c = GetParam();
  const WorksheetArguments parsed = parseWorksheetArguments(c.words);
  ASSERT_EQ(parsed.action, WorksheetArguments::Action::Usage);
  for (const QString& text : c.said) EXPECT_TRUE(parsed.error.contains(text)) << parsed.error.toStdString();
  // The advice has to be there in Japanese and in English, whichever option was repeated.
  EXPECT_TRUE(parsed.error.contains(QStringLiteral("1 回だけ"))) << parsed.error.toStdString();
  EXPECT_TRUE(parsed.error.contains(QStringLiteral("give it once"))) << parsed.error.toStdString();
}

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.words.join(u' ').toStdString(); }

// The rows mix the separate and the attached spelling, as in "--kind 1" with "--kind=かけ算", and put
// other options between the two. Giving the same value twice, as with seed 7, is refused as well,
// and so is --printer first without a name and then with one.
INSTANTIATE_TEST_SUITE_P(
    Words, RepeatedOption,
    ::testing::Values(RepeatCase{{"--count", "5", "--count", "6", "-o", "f"}, {"--count", "\"5\"", "\"6\""}},
                      RepeatCase{{"--kind", "1", "--kind=かけ算", "-o", "f"}, {"--kind", "\"かけ算\""}},
                      RepeatCase{{"--seed", "7", "--seed", "7", "-o", "f"}, {"--seed"}},
                      RepeatCase{{"--sets", "2", "-o", "f", "--sets", "３"}, {"--sets", "\"３\""}},
                      RepeatCase{{"-o", "a.pdf", "-ob.pdf"}, {"-o", "\"a.pdf\"", "\"b.pdf\""}},
                      RepeatCase{{"--printer", "--printer", "office"}, {"--printer", "\"office\""}},
                      RepeatCase{{"--answers", "none", "--answers", "at-end", "-o", "f"},
                                 {"--answers", "\"none\"", "\"at-end\""}}));

// The words are matched exactly: capitals, an underscore for the dash and full-width letters are
// all refused, although full-width digits are accepted in numbers.
TEST(AnswersArgument, OnlyTheThreePlaces) {
  for (const char* bad : {"", "end", "At-End", "after_each", "ｎｏｎｅ"}) {
    const WorksheetArguments parsed =
        parseWorksheetArguments({"--answers", QString::fromUtf8(bad), "-o", "f"});
    ASSERT_EQ(parsed.action, WorksheetArguments::Action::Usage) << bad;
    EXPECT_TRUE(parsed.error.contains(QStringLiteral("after-each at-end none"))) << parsed.error.toStdString();
  }
}

TEST(WorksheetHelp, EveryOptionAndKindInBothLanguages) {
  const QString help = worksheetHelpText();
  for (const char* option : {"--kind KIND", "--whole", "--hard", "--count N", "--sets N",
                             "--answers WHERE", "after-each", "at-end", "none", "--seed N",
                             "-o FILE", "--force", "--printer [NAME]", "--help"})
    EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
  // These texts hold Japanese, so they are decoded as UTF-8; the option names above are plain
  // ASCII and need no decoding.
  for (const char* text : {"問題の種類", "kind of problem", "むずかしい", "hard level",
                           "約分", "reducing a fraction", "使い方", "usage"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
  EXPECT_EQ(parseWorksheetArguments({"--help"}).action, WorksheetArguments::Action::Help);
  // Help wins over an error found earlier on the line: "--count 0" alone would be bad usage, yet
  // the later -h still gets the help text.
  EXPECT_EQ(parseWorksheetArguments({"--count", "0", "-h"}).action, WorksheetArguments::Action::Help);
}

}  // namespace
}  // namespace tavik
