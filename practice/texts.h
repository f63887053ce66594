// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavik::texts {

// The practice's own texts, as the learner sees them.
inline constexpr std::string_view kStandingPrompt = "分子のわくでﾘﾀｰﾝで判定開始";
inline constexpr std::string_view kChooseAndStart = "問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！";
inline constexpr std::string_view kCorrect = "せいかいです！！";
inline constexpr std::string_view kSimplify = "もっとかんたんにできます";
inline constexpr std::string_view kWrong = "ちがうよ！";
inline constexpr std::string_view kScoreBefore = "おしまいです。";
inline constexpr std::string_view kScoreAfter = "点でした。";
inline constexpr std::string_view kShowAnswer = "答を見る";
inline constexpr std::string_view kShowAnswerHint = "正解を右のわくに出す";
inline constexpr std::string_view kNextProblem = "次の問題";
inline constexpr std::string_view kNextProblemHint = "次の問題をやる";
inline constexpr std::string_view kAskLimitTitle = "問題数を決めます";
inline constexpr std::string_view kAskLimitPrompt = "何問やりますか？";
inline constexpr std::string_view kAskLimitDefault = "10";
inline constexpr std::string_view kNotAnInteger = "'%s' is not a valid integer value";

// Media files, looked up by bare name in the current directory.
inline constexpr std::string_view kMascotPicture = "mascot.bmp";
inline constexpr std::string_view kCorrectPicture = "maru1.bmp";
inline constexpr std::string_view kWrongPicture = "batu1.bmp";
inline constexpr std::string_view kEnterSound = "p.wav";
inline constexpr std::string_view kCorrectSound = "maru1.wav";
inline constexpr std::string_view kWrongSound = "batu1.wav";

}  // namespace tavik::texts
