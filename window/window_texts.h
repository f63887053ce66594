// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "fractions/problem_names.h"

// The window's own texts (UTF-8), as the learner sees them.
namespace tavik::window_texts {

// The window and the application.
inline constexpr std::string_view kCaption = "ノクタ  Ver3.00";
inline constexpr std::string_view kApplicationTitle = "ミヨル";
inline constexpr std::string_view kVersion = "3.0.0";
inline constexpr std::string_view kDescription = "ノクタ";

// Fonts as the window asks for them; the fonts in use stand in for them.
inline constexpr std::string_view kScreenFont = "ＭＳ Ｐゴシック";
inline constexpr std::string_view kFixedFont = "ＭＳ ゴシック";

// Captions and items of the controls.
inline constexpr std::string_view kKindGroupCaption = "問題選択１(仮分数です)";
inline constexpr std::string_view kWholePartGroupCaption = "問題選択２";
// The items of the kind group, in the order of ProblemKind.
inline constexpr const auto& kKindCaptions = kKindNames;
using tavik::kWithoutWhole;
using tavik::kWithWhole;
inline constexpr std::string_view kLevelGroupCaption = "問題選択３";
using tavik::kEasy;
using tavik::kHard;
inline constexpr std::string_view kOutOf = "問中";
inline constexpr std::string_view kProblemNoSuffix = "問目";
inline constexpr std::string_view kRateLabel = "正答率";
inline constexpr std::string_view kPercent = "％";
// The picture panel's caption, which the picture covers; the bytes are those
// of the caption "Panel" followed by the digit three.
inline constexpr std::string_view kPicturePanelCaption = "Panel\x33";
inline constexpr std::string_view kStartButton = "(ｽﾀｰﾄ)はじめからやる";
inline constexpr std::string_view kQuitButton = "おしまい";
inline constexpr std::string_view kChooseLimit = "問題数を決める";
inline constexpr std::string_view kEquals = "＝";
inline constexpr std::string_view kEnterMovesOn = "答の場所はﾘﾀｰﾝで次。";
inline constexpr std::string_view kShiftMovesBack = "SHIFTで前。";
inline constexpr std::string_view kExpectedAnswer = "正解";

// Hints.
inline constexpr std::string_view kHintMessageLine = "コンピュータからのメッセージ";
inline constexpr std::string_view kHintProblemNumber = "今やっている問題の番号";
inline constexpr std::string_view kHintRate = "今まで全部できていると１００％";
inline constexpr std::string_view kHintProblemCount = "何問までやるか";
inline constexpr std::string_view kHintStartButton = "練習を始める";
inline constexpr std::string_view kHintAnswerButton = "正解を右のわくに出す";
inline constexpr std::string_view kHintQuitButton = "プログラムをおわる";
inline constexpr std::string_view kHintKindGroup = "問題の種類をえらぶ";
inline constexpr std::string_view kHintWholePartGroup = "帯分数にするかどうかをえらぶ";
inline constexpr std::string_view kHintLevelGroup = "やさしい問題は１けたです";
inline constexpr std::string_view kHintHelpButton = "使い方のヘルプを出す";
inline constexpr std::string_view kHintChooseCountBox = "何問やるかを決める";
inline constexpr std::string_view kHintPrintButton = "問題を印刷する";

// Buttons of the input box.
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "キャンセル";

// The help file, read from the current directory.
inline constexpr std::string_view kHelpFile = "tavik.HLP";

// A picture or help file that cannot be opened; %s is the file name.
inline constexpr std::string_view kCannotOpenFile = "ファイル %s は開けません";

}  // namespace tavik::window_texts
