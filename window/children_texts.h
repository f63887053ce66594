// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The texts of the children's picker and of whose turn it is (UTF-8).
namespace tavik::children_texts {

inline constexpr std::string_view kPickerCaption = "だれが れんしゅうする？";
inline constexpr std::string_view kPickerTitle = "じぶんの なまえを えらんでね";
// The row of kana initials that narrows a long list, and the button that
// shows every name again.
inline constexpr std::array<std::string_view, 10> kInitials = {"あ", "か", "さ", "た", "な",
                                                               "は", "ま", "や", "ら", "わ"};
inline constexpr std::string_view kOtherInitials = "ほか";
inline constexpr std::string_view kAllInitials = "ぜんぶ";
inline constexpr std::string_view kInitialsName = "なまえの はじめの 字";

// On the practice window: whose turn it is, and handing over to the next child.
inline constexpr std::string_view kNextChildButton = "つぎの人";
inline constexpr std::string_view kHintNextChildButton =
    "れんしゅうを おわりにして、つぎの人に かわる";

// The list of children cannot be read or written: the practice goes on in
// the account's own record. %1 the file, %2 the system's reason.
inline constexpr std::string_view kListFault =
    "子どもの リスト %1 を つかえません（%2）。れんしゅうは このまま つづけられます";

}  // namespace tavik::children_texts
