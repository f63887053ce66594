// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/run_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

#include "fractions/problem_names.h"
#include "record/record_view_texts.h"

namespace tavik {
namespace {

// Draws runs as lines and markers over time, with a legend that switches lines on and off, hints
// at the markers, and a rendering for any painter. setRuns() does the main work: it sorts the
// runs, picks the time axis with timeScaleFor() and makes one Line for each combination of kind,
// whole part and level that occurs. A Line holds three series and the legend entry that governs
// them. legendChanged() carries the check marks over to the series, and hintAt() and render()
// leave out what is switched off. lineIndex() is the key that ties a run to its Line.
QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One colour per kind, the same in every chart.
const std::array<QColor, kProblemKindCount> kKindColours = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2)};

// Big enough to see and to point at; runs close together still show apart
// from a few pixels on.
constexpr qreal kMarkerSize = 11;
// How far from a marker's centre the pointer still counts as on it.
constexpr int kHitRadius = 8;

qint64 ms(const QDateTime& time) { return time.toMSecsSinceEpoch(); }

// The label of a tick on a day: the year only where it starts or changes.
QString dayLabel(QDate day, QDate previous) {
  // The first tick has no previous day and so shows its year. After 12/31 the next daily tick
  // reads 2024/1/1, and the one after it 1/2.
  return !previous.isValid() || previous.year() != day.year()
             ? day.toString(QStringLiteral("yyyy/M/d"))
             : day.toString(QStringLiteral("M/d"));
}

// Sets ticks from first on, stepping with next, and stops after the first tick later than last.
// The scale therefore reaches beyond the last run: 3 May to 5 May gives ticks on the 3rd, 4th, 5th
// and 6th. There are at least two ticks when first is not after last. next must move forward, or
// the loop never ends.
TimeScale dayTicks(QDate first, QDate last, const std::function<QDate(QDate)>& next) {
  TimeScale scale;
  scale.title = q(record_view_texts::kDayAxis);
  QDate previous;
  QDate day = first;
  while (true) {
    scale.ticks.push_back({ms(day.startOfDay()), dayLabel(day, previous)});
    previous = day;
    if (day > last) break;
    day = next(day);
  }
  return scale;
}

QColor colourOf(const ProblemOptions& options) {
  return kKindColours[static_cast<std::size_t>(options.kind)];
}

// Runs with a whole part are squares, without one circles; hard runs are
// joined by a dashed line, easy ones by a solid one.
QScatterSeries::MarkerShape shapeOf(const ProblemOptions& options) {
  return options.withWhole != 0 ? QScatterSeries::MarkerShapeRectangle
                                : QScatterSeries::MarkerShapeCircle;
}

// A number of its own for each combination, from 0 to kProblemKindCount * 4 - 1: kind 2 with a
// whole part and hard gives 2 * 4 + 2 + 1 = 11. It is also the order of the legend, so kinds stay
// together.
int lineIndex(const ProblemOptions& options) {
  return static_cast<int>(options.kind) * 4 + (options.withWhole != 0 ? 2 : 0) +
         (options.level != 0 ? 1 : 0);
}

QIcon legendIcon(const ProblemOptions& options, bool hollow) {
  QPixmap pixmap(28, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen line(colourOf(options), 2, options.level != 0 ? Qt::DashLine : Qt::SolidLine);
  if (!hollow) {
    painter.setPen(line);
    painter.drawLine(0, 8, 28, 8);
  }
  painter.setPen(QPen(colourOf(options), 2));
  painter.setBrush(hollow ? QBrush(Qt::white) : QBrush(colourOf(options)));
  // Centred on (14, 8), the middle of the pixmap and of the line drawn at height 8.
  const QRectF marker(9, 3, 10, 10);
  if (shapeOf(options) == QScatterSeries::MarkerShapeRectangle) {
    painter.drawRect(marker);
  } else {
    painter.drawEllipse(marker);
  }
  return QIcon(pixmap);
}

}  // namespace

// Chooses the ticks by the local calendar: hours within one day, then days, weeks, months and
// years as the span grows. The two times may come in either order. The first tick is at or before
// the earlier time and the last one after the later, so setRuns() can use them as the ends of the
// axis.
TimeScale timeScaleFor(qint64 first, qint64 last) {
  const QDateTime from = QDateTime::fromMSecsSinceEpoch(std::min(first, last));
  const QDateTime to = QDateTime::fromMSecsSinceEpoch(std::max(first, last));
  const QDate firstDay = from.date();
  const QDate lastDay = to.date();
  if (firstDay == lastDay) {
    // Whole hours around the runs, at most a dozen ticks.
    const int hours = to.time().hour() - from.time().hour() + 1;
    int step = 1;
    // Takes the first step that needs no more than 12 intervals. Runs from 8 to 20 o'clock touch
    // 13 hours: step 1 gives 13, step 2 gives 7, so the step is 2. The steps all divide 24, so
    // ticks counted from midnight also meet the end of the day.
    for (const int s : {1, 2, 3, 4, 6}) {
      step = s;
      if ((hours + s - 1) / s <= 12) break;
    }
    const int startHour = from.time().hour() / step * step;
    // The next multiple of the step after the last run's hour. With step 2 and a last run at 20:40
    // this is (20 / 2 + 1) * 2 = 22, and the first run at 8:10 starts the axis at 8.
    const int endHour = std::min(24, (to.time().hour() / step + 1) * step);
    TimeScale scale;
    scale.title = q(record_view_texts::kHourAxis)
                      .arg(firstDay.toString(q(record_view_texts::kHourAxisDate)));
    for (int hour = startHour; hour <= endHour; hour += step) {
      // QTime has no hour 24, so the closing tick of the day is taken as the start of the next
      // day, though its label still reads 24:00.
      const QDateTime at = hour < 24 ? QDateTime(firstDay, QTime(hour, 0))
                                     : firstDay.addDays(1).startOfDay();
      scale.ticks.push_back({ms(at), QStringLiteral("%1:00").arg(hour)});
    }
    return scale;
  }
  const qint64 days = firstDay.daysTo(lastDay) + 1;
  if (days <= 16) {
    return dayTicks(firstDay, lastDay, [](QDate d) { return d.addDays(1); });
  }
  if (days <= 7 * 12) {
    // Goes back to the Monday of the first week: dayOfWeek() is 1 for Monday, so a Wednesday, 3,
    // moves by 1 - 3 = -2 days. Up to 42 days there is a tick each week, up to 84 every second
    // week.
    const QDate monday = firstDay.addDays(1 - firstDay.dayOfWeek());
    const int step = days <= 7 * 6 ? 7 : 14;
    return dayTicks(monday, lastDay, [step](QDate d) { return d.addDays(step); });
  }
  // Counts calendar months touched, not full months: 31 January to 1 February is 2.
  const int months =
      (lastDay.year() - firstDay.year()) * 12 + lastDay.month() - firstDay.month() + 1;
  if (months <= 36) {
    const int step = months <= 13 ? 1 : months <= 26 ? 2 : 3;
    // Rounds the month down to a multiple of the step counted from January. With step 3, May gives
    // (5 - 1) / 3 * 3 + 1 = 4, so the ticks fall in April, July, October and January. Starting on
    // the 1st also keeps addMonths() from shifting days in short months.
    const QDate start(firstDay.year(), (firstDay.month() - 1) / step * step + 1, 1);
    return dayTicks(start, lastDay, [step](QDate d) { return d.addMonths(step); });
  }
  const int years = lastDay.year() - firstDay.year() + 1;
  // Rounds up to tenths of the span: 4 to 10 years give a step of 1, 12 years give (12 + 9) / 10 =
  // 2.
  const int step = std::max(1, (years + 9) / 10);
  TimeScale scale = dayTicks(QDate(firstDay.year(), 1, 1), lastDay,
                             [step](QDate d) { return d.addYears(step); });
  // Every tick here is a 1 January, which dayTicks() would label with month and day; the year
  // alone is enough.
  for (TimeTick& tick : scale.ticks) {
    tick.label = QDateTime::fromMSecsSinceEpoch(tick.at).toString(QStringLiteral("yyyy"));
  }
  return scale;
}

QString optionsName(const ProblemOptions& options) {
  const QString separator = q(record_view_texts::kOptionSeparator);
  return q(kindName(options.kind)) + separator +
         q(options.withWhole != 0 ? kWithWhole : kWithoutWhole) + separator +
         q(options.level != 0 ? kHard : kEasy);
}

QString runHint(const ChartRun& run) {
  const QString time = QDateTime::fromMSecsSinceEpoch(run.at)
                           .toString(q(record_view_texts::kHintTime));
  if (run.finished) {
    // All values go in with one arg() call, which fills the places in a single pass, so a percent
    // sign inside an inserted text is not taken for a place to fill.
    return q(record_view_texts::kHintFinished)
        .arg(time, optionsName(run.options), QString::number(run.percent));
  }
  return q(record_view_texts::kHintUnfinished)
      .arg(time, optionsName(run.options), QString::number(run.percent),
           QString::number(run.problemsDone), QString::number(run.problemLimit));
}

RunChart::RunChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("runChart"));
  auto* chart = new QChart;
  // The legend of the chart itself cuts long names short in a narrow
  // window; the list under the chart wraps instead.
  chart->legend()->setVisible(false);
  view_ = new QChartView(chart, this);
  view_->setObjectName(QStringLiteral("recordChart"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(240);
  view_->setMouseTracking(true);
  // A child of the chart item, so it stays when setRuns() throws away the series and axes, and
  // moves with the chart.
  scoreTitle_ = new QGraphicsSimpleTextItem(q(record_view_texts::kScoreTitle), chart);
  // The plot area shifts with the window size and with the width of the axis labels, so the title
  // is placed again each time.
  connect(chart, &QChart::plotAreaChanged, this, &RunChart::placeScoreTitle);

  legend_ = new QListWidget(this);
  legend_->setObjectName(QStringLiteral("chartLegend"));
  legend_->setFlow(QListView::LeftToRight);
  legend_->setWrapping(true);
  legend_->setResizeMode(QListView::Adjust);
  legend_->setTextElideMode(Qt::ElideNone);
  legend_->setSelectionMode(QAbstractItemView::NoSelection);
  legend_->setIconSize(QSize(28, 16));
  legend_->setMaximumHeight(96);
  legend_->setFrameShape(QFrame::NoFrame);
  connect(legend_, &QListWidget::itemChanged, this, &RunChart::legendChanged);
  unfinishedNote_ = new QLabel(q(record_view_texts::kUnfinishedLegend), this);
  unfinishedNote_->setObjectName(QStringLiteral("unfinishedNote"));
  unfinishedNote_->setWordWrap(true);
  unfinishedNote_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addWidget(legend_);
  layout->addWidget(unfinishedNote_);
}

RunChart::~RunChart() = default;

QChart* RunChart::chart() const { return view_->chart(); }

void RunChart::placeScoreTitle() {
  // Upright, above the top of the score axis and its labels.
  const QRectF plot = chart()->plotArea();
  const QRectF text = scoreTitle_->boundingRect();
  // Right-hand edge 8 left of the plot, but never nearer than 2 to the chart's left edge: with the
  // plot at 40 and a text 12 wide it stands at 20, with the plot at 15 it stays at 2.
  scoreTitle_->setPos(std::max<qreal>(2, plot.left() - text.width() - 8),
                      plot.top() - text.height() - 4);
}

void RunChart::setRuns(std::vector<ChartRun> runs) {
  runs_ = std::move(runs);
  // Oldest first: front() and back() then give the span of the axis, and the lines are drawn
  // forward in time.
  std::sort(runs_.begin(), runs_.end(),
            [](const ChartRun& a, const ChartRun& b) { return a.at < b.at; });
  QChart& c = *chart();
  c.removeAllSeries();
  for (QAbstractAxis* axis : c.axes()) {
    c.removeAxis(axis);
    delete axis;
  }
  // The lines the parent switched off stay off when the record is read again.
  std::vector<int> hidden;
  // Has to run before legend_->clear(), which deletes the entries these pointers lead to. Only the
  // entries may be read here, as the series of the old lines went with removeAllSeries(). The
  // choice is kept by lineIndex(), since positions in lines_ can change between readings.
  for (const Line& line : lines_) {
    if (line.entry != nullptr && line.entry->checkState() == Qt::Unchecked) {
      hidden.push_back(lineIndex(line.options));
    }
  }
  lines_.clear();
  // Filling the legend below sets flags and check marks, and each would send itemChanged and so
  // call legendChanged() while later lines have no entry yet. The blocker lasts to the end of the
  // method.
  const QSignalBlocker blocker(legend_);
  legend_->clear();

  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const TimeScale scale =
      runs_.empty() ? timeScaleFor(now, now) : timeScaleFor(runs_.front().at, runs_.back().at);
  auto* time = new QCategoryAxis;
  time->setObjectName(QStringLiteral("timeAxis"));
  time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  time->setStartValue(static_cast<qreal>(scale.ticks.front().at));
  for (const TimeTick& tick : scale.ticks) time->append(tick.label, static_cast<qreal>(tick.at));
  // The ticks enclose all runs, so their ends serve as the range and no marker falls outside the
  // plot.
  time->setRange(static_cast<qreal>(scale.ticks.front().at),
                 static_cast<qreal>(scale.ticks.back().at));
  time->setTitleText(scale.title);
  auto* score = new QValueAxis;
  score->setObjectName(QStringLiteral("scoreAxis"));
  score->setRange(0, 100);
  score->setTickCount(6);
  score->setLabelFormat(QStringLiteral("%d"));
  c.addAxis(time, Qt::AlignBottom);
  c.addAxis(score, Qt::AlignLeft);

  // Position in lines_ for each lineIndex(), or -1 while no run of that combination has been met.
  // Positions are kept and not pointers, because push_back() may move the lines. They hold only
  // until lines_ is sorted below, and are not used after that.
  std::array<int, kProblemKindCount * 4> lineOf;
  lineOf.fill(-1);
  bool anyUnfinished = false;
  // Adding comes first: a series can be attached only to axes of the chart it already belongs to.
  const auto attach = [&c, time, score](QXYSeries* series) {
    c.addSeries(series);
    series->attachAxis(time);
    series->attachAxis(score);
  };
  for (const ChartRun& run : runs_) {
    int& index = lineOf[static_cast<std::size_t>(lineIndex(run.options))];
    if (index < 0) {
      index = static_cast<int>(lines_.size());
      Line line;
      line.options = run.options;
      const QColor colour = colourOf(run.options);
      const QString name = optionsName(run.options);
      line.path = new QLineSeries;
      line.path->setName(name);
      line.path->setPen(QPen(colour, 2, run.options.level != 0 ? Qt::DashLine : Qt::SolidLine));
      line.finished = new QScatterSeries;
      line.finished->setName(name);
      line.finished->setMarkerShape(shapeOf(run.options));
      line.finished->setMarkerSize(kMarkerSize);
      line.finished->setColor(colour);
      line.finished->setBorderColor(colour.darker(130));
      line.open = new QScatterSeries;
      line.open->setName(name);
      line.open->setMarkerShape(shapeOf(run.options));
      line.open->setMarkerSize(kMarkerSize);
      line.open->setColor(Qt::white);
      line.open->setPen(QPen(colour, 2));
      lines_.push_back(line);
    }
    const Line& line = lines_[static_cast<std::size_t>(index)];
    const QPointF point(static_cast<qreal>(run.at), run.percent);
    // Only finished runs are on the joining line. It passes straight from one to the next, and an
    // unfinished run between them stands by itself as a hollow marker.
    if (run.finished) {
      line.path->append(point);
      line.finished->append(point);
    } else {
      line.open->append(point);
      anyUnfinished = true;
    }
  }
  // Until here the lines stand in the order their first runs occurred; sorting gives the legend
  // the same order whatever was practised first.
  std::sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
    return lineIndex(a.options) < lineIndex(b.options);
  });
  for (Line& line : lines_) {
    // Lines under markers, hollow markers on top.
    attach(line.path);
    attach(line.finished);
    attach(line.open);
    connect(line.finished, &QScatterSeries::hovered, this, &RunChart::markerHovered);
    connect(line.open, &QScatterSeries::hovered, this, &RunChart::markerHovered);
    // Passing legend_ adds the entry to the list, which owns it from then on; the Line only points
    // to it.
    line.entry = new QListWidgetItem(legendIcon(line.options, false), optionsName(line.options),
                                     legend_);
    line.entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    const bool off = std::find(hidden.begin(), hidden.end(), lineIndex(line.options)) !=
                     hidden.end();
    line.entry->setCheckState(off ? Qt::Unchecked : Qt::Checked);
  }
  // Called by hand because the blocker held back the signals; without it the lines carried over as
  // switched off would still be drawn.
  legendChanged();
  legend_->setVisible(!lines_.empty());
  unfinishedNote_->setVisible(anyUnfinished);
  placeScoreTitle();
}

void RunChart::legendChanged() {
  for (const Line& line : lines_) {
    const bool shown = line.entry->checkState() == Qt::Checked;
    line.path->setVisible(shown);
    line.finished->setVisible(shown);
    line.open->setVisible(shown);
  }
}

// Collects the hint of every visible run whose marker centre lies near viewPoint, oldest first,
// with a blank line between them. The result is empty when there is none. It works on runs_ and
// not on the series, which hold only time and score and could not tell how far a run got.
QString RunChart::hintAt(const QPoint& viewPoint) const {
  QStringList hints;
  for (const ChartRun& run : runs_) {
    const auto line = std::find_if(lines_.begin(), lines_.end(), [&run](const Line& l) {
      return lineIndex(l.options) == lineIndex(run.options);
    });
    // The finished series answers for the whole line, unfinished runs included, since
    // legendChanged() sets all three alike.
    if (line == lines_.end() || !line->finished->isVisible()) continue;
    // From values to the chart's coordinates, then to the scene, then to pixels of the view, where
    // the distance is measured. No series is named in mapToPosition(), which works because all
    // share the same two axes.
    const QPointF scene =
        chart()->mapToScene(chart()->mapToPosition(QPointF(static_cast<qreal>(run.at),
                                                           run.percent)));
    const QPoint at = view_->mapFromScene(scene);
    // A marker 5 pixels across and 6 down is about 7.8 away and counts; at 6 and 6 it is about 8.5
    // away and does not.
    if (std::hypot(at.x() - viewPoint.x(), at.y() - viewPoint.y()) <= kHitRadius) {
      hints << runHint(run);
    }
  }
  return hints.join(QStringLiteral("\n\n"));
}

// Gets the values of the marker and not the pointer's position, so the search in hintAt() is
// centred on the marker itself. state is false when the pointer leaves it.
void RunChart::markerHovered(const QPointF& point, bool state) {
  if (!state) {
    QToolTip::hideText();
    return;
  }
  // Every run under the marker, so that runs close together are all told.
  const QPoint at = view_->mapFromScene(chart()->mapToScene(chart()->mapToPosition(point)));
  const QString hint = hintAt(at);
  if (!hint.isEmpty()) QToolTip::showText(view_->mapToGlobal(at), hint, view_);
}

void RunChart::render(QPainter& painter, const QRectF& target) {
  // The chart takes what the legend leaves; the legend is one name a row.
  const QFontMetricsF metrics(painter.font());
  const qreal row = metrics.height() * 1.4;
  const int rows = static_cast<int>(lines_.size()) + (unfinishedNote_->isVisible() ? 1 : 0);
  // The legend's rows are taken off the height, but the chart keeps at least half: of 400, 5 rows
  // of 20 leave 300, while 15 rows would leave 100 and the chart gets 200. Lines switched off are
  // counted too, though no row is drawn for them.
  const QRectF chartArea(target.left(), target.top(), target.width(),
                         std::max(target.height() * 0.5, target.height() - rows * row));
  // Laid out at a screen's size, then scaled, so that its text keeps its
  // proportions on paper.
  const QSize laidOut(900, 520);
  const QSize shown = view_->size();
  view_->resize(laidOut);
  // The chart is resized directly as well, because a view that is not shown puts off its resize
  // event and the chart would keep its old layout. Both sizes are put back after the drawing, and
  // the score title is placed anew each time.
  chart()->resize(laidOut);
  placeScoreTitle();
  view_->scene()->render(&painter, chartArea, QRectF(QPointF(0, 0), QSizeF(laidOut)),
                         Qt::KeepAspectRatio);
  view_->resize(shown);
  chart()->resize(shown);
  placeScoreTitle();
  qreal y = chartArea.bottom() + row * 0.3;
  const qreal icon = metrics.height();
  for (const Line& line : lines_) {
    if (line.entry->checkState() != Qt::Checked) continue;
    const QPixmap pixmap = line.entry->icon().pixmap(QSize(28, 16));
    // 1.75 is the 28 to 16 shape of the icon, so it is not stretched. The name starts at 2.2 icon
    // heights, and the ascent is added because drawText() takes the baseline, not the top.
    painter.drawPixmap(QRectF(target.left(), y, icon * 1.75, icon), pixmap, pixmap.rect());
    painter.drawText(QPointF(target.left() + icon * 2.2, y + metrics.ascent()),
                     optionsName(line.options));
    y += row;
  }
  if (unfinishedNote_->isVisible()) {
    painter.drawText(QPointF(target.left(), y + metrics.ascent()), unfinishedNote_->text());
  }
}

}  // namespace tavik
