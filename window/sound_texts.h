// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The sound player's own reports (UTF-8), shown in the error box when a
// sound cannot be played; %s is the file name as the program asked for it.
namespace tavik::sound_texts {

inline constexpr std::string_view kFileNotFound = "ファイル %s が見つかりません";
inline constexpr std::string_view kFileUnreadable = "ファイル %s を読み込めません";
inline constexpr std::string_view kNotWave = "ファイル %s はウェーブ形式のサウンドではありません";
// A wave file whose samples the audio system cannot decode.
inline constexpr std::string_view kCannotDecode = "ファイル %s のサウンドは再生できない形式です";
// The audio system gave up on a sound after it had been started.
inline constexpr std::string_view kPlaybackFailed = "ファイル %s のサウンドを再生できませんでした";

}  // namespace tavik::sound_texts
