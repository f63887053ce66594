// SPDX-License-Identifier: GPL-3.0-or-later
// tavik explain's reading of a problem and an answer, on any bytes: the input
// up to its first tab is the problem, the rest the answer, as a line of the
// command's standard input. Properties:
//  - a text is read or refused, never both, and a refusal is one line that
//    starts with the value in quotes;
//  - whatever reads as a problem is explained: a worked solution whose
//    answer is in normal form (the sanitizers catch an overflow on the way;
//    the diagnosis has a fuzzer of its own, and here would cost most of each
//    run);
//  - what was read, written back in the plain form, reads as the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cli/explain_input.h"
#include "explain/explain.h"
#include "fractions/generator.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

template <typename T>
void checkRefusal(const tavik::Reading<T>& reading) {
  check(reading.value.has_value() == reading.error.empty());
  if (reading.value) return;
  check(reading.error.front() == '"');
  check(reading.error.find('\n') == std::string::npos);
  check(reading.error.find('\r') == std::string::npos);
}

std::string written(std::int32_t whole, std::int32_t den, std::int32_t num) {
  std::string out = std::to_string(whole);
  if (den != 0 || num != 0) out += " " + std::to_string(num) + "/" + std::to_string(den);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t tab = input.find('\t');
  const std::string_view problemText = input.substr(0, tab);
  const std::string_view answerText =
      tab == std::string_view::npos ? std::string_view() : input.substr(tab + 1);

  const tavik::Reading<tavik::TypedProblem> problem = tavik::readProblem(problemText);
  checkRefusal(problem);
  if (problem.value) {
    const tavik::Problem& p = problem.value->problem;
    const tavik::ProblemKind kind = problem.value->kind;
    const std::optional<tavik::Answer> a = tavik::explain::solutionAnswer(kind, p);
    check(a.has_value());
    check(a->whole >= 0);
    check(a->den == 0 ? a->num == 0 : a->num > 0 && a->num < a->den);
    check(!tavik::explain::workedSolution(kind, p).empty());

    static constexpr const char* kSigns[] = {"+", "-", "*", ":", ""};
    const tavik::Operator op = tavik::operatorOf(problem.value->kind);
    std::string again = written(p.whole1, p.den1, p.num1);
    if (op != tavik::Operator::None) {
      again += kSigns[static_cast<int>(op)];
      again += written(p.whole2, p.den2, p.num2);
    }
    const tavik::Reading<tavik::TypedProblem> reread = tavik::readProblem(again);
    check(reread.value && reread.value->kind == problem.value->kind &&
          reread.value->problem == p);
  }

  const tavik::Reading<tavik::Entry> answer = tavik::readAnswer(answerText);
  checkRefusal(answer);
  if (answer.value) {
    const tavik::Entry& e = *answer.value;
    check(e.whole >= 0 && e.den >= 0 && e.num >= 0);
    const tavik::Reading<tavik::Entry> reread =
        tavik::readAnswer(std::to_string(e.whole) + " " + std::to_string(e.num) + "/" +
                          std::to_string(e.den));
    check(reread.value && *reread.value == e);
  }
  return 0;
}
