// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "adaptive/model.h"

class QPushButton;

namespace tavik {

// How well each skill stands: one row per kind, one column per whole-part
// option and level. Each cell is a button in the colours of its band (see
// adaptive/bands.h) and carrying the band's symbol, its hint and accessible name telling the last day
// practised, the first-try rate and the problems due; pressing it asks for a
// run of that skill.
class MasteryGrid final : public QWidget {
  Q_OBJECT
 public:
  explicit MasteryGrid(QWidget* parent = nullptr);

  void setSkills(const std::array<adaptive::SkillState, adaptive::kSkillCount>& skills,
                 const std::array<int, adaptive::kSkillCount>& due,
                 const adaptive::BktParameters& parameters = {});
  void setOnChosen(std::function<void(adaptive::Skill)> onChosen) {
    onChosen_ = std::move(onChosen);
  }

  QPushButton* cell(adaptive::Skill skill) const;
  static QColor colourOf(adaptive::Band band);

 private:
  std::array<QPushButton*, adaptive::kSkillCount> cells_{};
  std::function<void(adaptive::Skill)> onChosen_;
};

}  // namespace tavik
