#include "surface/surface.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "surface/fonts.h"
#include "surface/printer.h"

namespace tenvora {

// Measuring tools for one font. Word and run widths are remembered, since documents repeat
// their words a great deal and shaping is the costly part of layout.
struct Surface::Metrics {
  Metrics(const std::string& name, double points, bool bold)
      : font(SurfaceFont(name, points, bold)),
        fm(font),
        line_height(static_cast<int>(std::lround(fm.lineSpacing()))),
        space(fm.horizontalAdvance(QLatin1Char(' '))) {}

  // The advance of a word, or of a whole run: the same labels ("Date Paid : ", "Amount Due :
  // 450.00") come back on every page, and each would be shaped again. Looked up without
  // copying the text, since most lookups find it.
  double Width(QStringView text) {
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
    auto it = widths.find(key);
    if (it != widths.end()) return it->second;
    if (widths.size() > 50000) widths.clear();
    const double w = fm.horizontalAdvance(text.toString());
    widths.emplace(key, w);
    return w;
  }

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const {
      return std::hash<std::u16string_view>{}(text);
    }
  };

  QFont font;
  QFontMetricsF fm;
  int line_height;
  double space;
  std::unordered_map<std::u16string, double, KeyHash, std::equal_to<>> widths;
};

// A piece of one line: characters [start, end) of the text, drawn from x. `breaks_after`
// when the line ends after it (wrapped, or a line end in the text).
struct Surface::Span {
  int start;
  int end;
  double x;
  double width;
  bool breaks_after;
};

namespace {

bool IsBlank(QStringView text) {
  for (QChar c : text) {
    if (!c.isSpace()) return false;
  }
  return true;
}

// The end of the longest prefix of [from, to) narrower than `room`; at least one
// character (a surrogate pair counts as one).
int FitChars(const QString& text, int from, int to, double room, const QFontMetricsF& fm,
             double* width) {
  double w = 0;
  int i = from;
  while (i < to) {
    int len = (text[i].isHighSurrogate() && i + 1 < to) ? 2 : 1;
    double cw = fm.horizontalAdvance(QStringView(text).mid(i, len).toString());
    if (i > from && w + cw > room) break;
    w += cw;
    i += len;
  }
  *width = w;
  return i;
}

}  // namespace

std::string JoinTitle(std::initializer_list<std::string_view> parts) {
  std::string title;
  for (std::string_view part : parts) {
    const QString trimmed =
        QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).simplified();
    if (trimmed.isEmpty()) continue;
    if (!title.empty()) title += " - ";
    title += trimmed.toStdString();
  }
  return title;
}

Surface::Surface(Printer& printer, QObject* parent) : QObject(parent), printer_(printer) {}

Surface::~Surface() = default;

Surface::Metrics& Surface::CurrentMetrics() {
  auto key = std::make_tuple(font_name_, static_cast<int>(std::lround(font_size_ * 100)), bold_);
  auto it = metrics_.find(key);
  if (it == metrics_.end()) {
    it = metrics_.emplace(key, std::make_unique<Metrics>(font_name_, font_size_, bold_)).first;
  }
  return *it->second;
}

void Surface::SurfaceAction(int action) {
  switch (action) {
    case StartDocument:
      BeginDocument();
      break;
    case NewPage:
      EnsureDocument();
      AddPage();
      break;
    case EndDocument:
      FinishDocument();
      break;
    default:
      break;
  }
}

void Surface::BeginDocument() {
  document_ = Document{};
  document_.orientation = orientation_;
  document_.width = PaperWidth(orientation_);
  document_.height = PaperHeight(orientation_);
  document_.pages.emplace_back();
  open_ = true;
  font_name_ = kDefaultFontName;
  font_size_ = kDefaultFontSize;
  bold_ = false;
  align_ = Align::kLeft;
  x_ = indent_ = left_margin_;
  y_ = top_margin_;
  line_height_ = 0;
  area_right_ = -1;
  area_top_ = -1;
  preview_page_ = 1;
  letterhead_runs_ = 0;
  printed_form_ = nullptr;
  emit DocumentChanged();
}

void Surface::FinishDocument() {
  if (!open_) return;
  open_ = false;
  if (!pending_title_.empty()) {
    document_.title = pending_title_;
  } else {
    std::size_t skip = letterhead_runs_;
    for (const Page& page : document_.pages) {
      for (std::size_t i = skip; i < page.texts.size() && document_.title.empty(); ++i) {
        if (!IsBlank(QString::fromStdString(page.texts[i].text))) {
          document_.title = QString::fromStdString(page.texts[i].text).trimmed().toStdString();
        }
      }
      skip = 0;
    }
  }
  if (document_.title.empty()) document_.title = "Document";
  pending_title_.clear();
  left_margin_ = right_margin_ = top_margin_ = bottom_margin_ = kDefaultMargin;
  if (!preview_) printer_.Print(document_);
  emit DocumentChanged();
}

// Output without a StartDocument opens one rather than being lost.
void Surface::EnsureDocument() {
  if (!open_) BeginDocument();
}

void Surface::AddPage() {
  document_.pages.emplace_back();
  x_ = indent_ = left_margin_;
  y_ = top_margin_;
  line_height_ = 0;
}

void Surface::SurfacePreview(bool on) { preview_ = on; }

void Surface::SurfaceLetterheadDone() {
  letterhead_runs_ = document_.pages.empty() ? 0 : document_.pages.front().texts.size();
}

void Surface::SurfaceAlign(int align) { align_ = align == 1 ? Align::kCentre : Align::kLeft; }

void Surface::SurfaceFontName(std::string_view name) {
  font_name_ = name.empty() ? std::string(kDefaultFontName) : std::string(name);
}

void Surface::SurfaceFontSize(double points) {
  if (points > 0 && points < 1000) font_size_ = points;
}

void Surface::SurfaceBold(bool bold) { bold_ = bold; }

void Surface::SurfaceX(int twips) { x_ = indent_ = twips; }

int Surface::SurfaceX() const { return static_cast<int>(std::lround(x_)); }

void Surface::SurfaceY(int twips) {
  y_ = twips;
  line_height_ = 0;
}

void Surface::SurfaceMargin(int twips) {
  left_margin_ = right_margin_ = top_margin_ = bottom_margin_ = std::max(0, twips);
  if (!open_) x_ = indent_ = left_margin_;
}

int Surface::SurfaceAreaRight() const {
  return area_right_ >= 0 ? area_right_ : SurfacePageWidth() - right_margin_;
}

void Surface::SurfaceOrientation(int orientation) {
  orientation_ = orientation == 1 ? Orientation::kLandscape : Orientation::kPortrait;
  if (open_) {
    document_.orientation = orientation_;
    document_.width = PaperWidth(orientation_);
    document_.height = PaperHeight(orientation_);
  }
  emit ViewChanged();
}

void Surface::SurfacePreviewPage(int page) {
  preview_page_ = std::max(1, page);
  emit ViewChanged();
}

Document Surface::PrintedDocument() const {
  return printed_form_ ? printed_form_(SurfaceOrientation()) : document_;
}

int Surface::SurfaceTextHeight(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  Metrics& m = CurrentMetrics();
  int lines = 1;
  for (const Span& span : BreakText(text, m, indent_, indent_, RightEdge(indent_))) {
    if (span.breaks_after) ++lines;
  }
  return lines * m.line_height;
}

void Surface::SurfaceLine(int x1, int y1, int x2, int y2) {
  EnsureDocument();
  document_.pages.back().lines.push_back(LineItem{x1, y1, x2, y2});
}

void Surface::SurfaceItems(const Page& items) {
  EnsureDocument();
  Page& page = document_.pages.back();
  page.texts.insert(page.texts.end(), items.texts.begin(), items.texts.end());
  page.lines.insert(page.lines.end(), items.lines.begin(), items.lines.end());
  page.rects.insert(page.rects.end(), items.rects.begin(), items.rects.end());
  page.polylines.insert(page.polylines.end(), items.polylines.begin(), items.polylines.end());
}

int Surface::RightEdge(double left) const {
  int right = SurfacePageWidth() - right_margin_;
  if (right - left < 720) right = SurfacePageWidth();
  if (right - left < 720) right = static_cast<int>(left) + 1000000;  // off the paper: no wrap
  return right;
}

std::vector<Surface::Span> Surface::BreakText(const QString& text, Metrics& m, double first_x,
                                              double left, double right) const {
  std::vector<Span> spans;
  const int n = static_cast<int>(text.size());
  double x = first_x;
  int s = 0;
  while (true) {
    // One hard line: [s, e), ended by CR LF, LF, CR or the end of the text.
    int e = s;
    while (e < n && text[e] != QLatin1Char('\r') && text[e] != QLatin1Char('\n')) ++e;
    int i = s;
    while (true) {
      const int run_start = i;
      double w = 0;
      double pending = 0;  // blanks not yet followed by a word
      int accepted = i;
      bool any_word = false;
      bool full = false;
      int j = i;
      while (j < e) {
        const QChar c = text[j];
        if (c == QLatin1Char('\t')) break;
        if (c == QLatin1Char(' ')) {
          int k = j;
          while (k < e && text[k] == QLatin1Char(' ')) ++k;
          pending += (k - j) * m.space;
          j = k;
          continue;
        }
        int k = j;
        while (k < e && text[k] != QLatin1Char(' ') && text[k] != QLatin1Char('\t')) ++k;
        const double ww = m.Width(QStringView(text).mid(j, k - j));
        if (x + w + pending + ww <= right + 0.5) {
          w += pending + ww;
          pending = 0;
          accepted = j = k;
          any_word = true;
          continue;
        }
        if (!any_word && x <= left + 0.5) {
          // A word wider than the whole line is cut where the line ends.
          double part = 0;
          int fit = FitChars(text, j, k, right - x - w - pending, m.fm, &part);
          w += pending + part;
          pending = 0;
          accepted = j = fit;
          any_word = true;
        }
        full = true;
        break;
      }
      if (!full) {
        w += pending;  // blanks before a tab or the line's end belong to the run
        accepted = j;
      }
      spans.push_back(Span{run_start, accepted, x, w, full});
      if (full) {
        x = left;
        i = accepted;
        while (i < e && text[i] == QLatin1Char(' ')) ++i;
        continue;
      }
      if (j < e) {  // a tab
        double at = x + w;
        double stop = left + (std::floor((at - left) / kTabStop) + 1) * kTabStop;
        i = j + 1;
        if (stop > right) {
          spans.back().breaks_after = true;
          x = left;
        } else {
          x = stop;
        }
        continue;
      }
      x += w;
      break;
    }
    if (e >= n) break;
    spans.back().breaks_after = true;
    x = left;
    s = e +
        ((text[e] == QLatin1Char('\r') && e + 1 < n && text[e + 1] == QLatin1Char('\n')) ? 2 : 1);
  }
  return spans;
}

void Surface::PlaceRun(const QString& piece, double x, int y, Align align, double width) {
  TextRun item;
  item.text = piece.toStdString();
  item.font = font_name_;
  item.size = font_size_;
  item.bold = bold_;
  item.align = align;
  item.x = static_cast<int>(std::lround(x));
  item.y = y;
  item.width = static_cast<int>(std::lround(width));
  document_.pages.back().texts.push_back(std::move(item));
}

void Surface::BreakLine() {
  y_ += line_height_ > 0 ? line_height_ : CurrentMetrics().line_height;
  line_height_ = 0;
  x_ = indent_;
}

void Surface::Emit(const QString& text, bool end_paragraph) {
  EnsureDocument();
  // A form feed ends the page: what follows it starts at the top of the next one.
  const qsizetype form_feed = text.indexOf(QLatin1Char('\f'));
  if (form_feed >= 0) {
    if (form_feed > 0) Emit(text.left(form_feed), false);
    AddPage();
    Emit(text.mid(form_feed + 1), end_paragraph);
    return;
  }
  Metrics& m = CurrentMetrics();
  const double left = indent_;
  const double right = RightEdge(left);
  std::vector<Span> spans = BreakText(text, m, x_, left, right);
  bool line_start = x_ <= left + 0.5;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& span = spans[i];
    const bool line_end = span.breaks_after || i + 1 == spans.size();
    const bool blank = IsBlank(QStringView(text).mid(span.start, span.end - span.start));
    double x = span.x;
    double width = span.width;
    if (!blank) {
      // A line that would cross the bottom margin goes to the top of a new page.
      int h = std::max(line_height_, m.line_height);
      if (y_ + h > BottomLimit() && y_ > top_margin_) {
        document_.pages.emplace_back();
        y_ = top_margin_;
        line_height_ = 0;
      }
      QString piece = text.mid(span.start, span.end - span.start);
      width = m.Width(piece);
      if (align_ == Align::kCentre && line_start && line_end) {
        x = left + std::max(0.0, (right - left - width) / 2);
      }
      PlaceRun(piece, x, y_, align_, width);
      line_height_ = std::max(line_height_, m.line_height);
    }
    x_ = x + width;
    line_start = false;
    if (span.breaks_after) {
      BreakLine();
      line_start = true;
    }
  }
  if (end_paragraph) {
    BreakLine();
    x_ = indent_ = left_margin_;
  }
}

void Surface::SurfaceParagraph(std::string_view text) {
  Emit(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), true);
}

void Surface::SurfaceText(std::string_view text) {
  Emit(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), false);
}

void Surface::SurfaceTable(std::string_view utf8) {
  EnsureDocument();
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const int head_end = text.indexOf(QLatin1Char(';'));
  const QStringView head = head_end < 0 ? QStringView(text) : QStringView(text).left(head_end);

  struct Column {
    double left;
    double right;
  };
  std::vector<Column> columns;
  double at = SurfaceAreaLeft();
  for (QStringView w : head.split(QLatin1Char('|'))) {
    const double width = std::max(0.0, w.trimmed().toDouble());
    double right = at + width;
    if (area_right_ >= 0) right = std::min<double>(right, area_right_);
    columns.push_back(Column{at, right});
    at += width;
  }
  if (columns.empty() || head_end < 0) return;

  if (x_ > indent_ + 0.5) BreakLine();
  int y = area_top_ >= 0 ? area_top_ : y_;
  area_top_ = -1;
  Metrics& m = CurrentMetrics();
  const int lh = m.line_height;
  const int limit = BottomLimit();

  struct Placed {
    int line;
    Span span;
  };
  std::vector<std::vector<Placed>> cells(columns.size());
  std::vector<QString> cell_texts(columns.size());
  int pos = head_end + 1;
  const int n = static_cast<int>(text.size());
  while (pos < n) {
    int row_end = text.indexOf(QLatin1Char(';'), pos);
    if (row_end < 0) row_end = n;
    const QString row = text.mid(pos, row_end - pos);
    pos = row_end + 1;
    if (row_end == n && IsBlank(row)) break;

    // Lay out each cell within its column.
    int row_lines = 1;
    int cell_start = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      cells[c].clear();
      cell_texts[c].clear();
      if (cell_start > row.size()) continue;
      int cell_end = row.indexOf(QLatin1Char('|'), cell_start);
      if (cell_end < 0) cell_end = static_cast<int>(row.size());
      cell_texts[c] = row.mid(cell_start, cell_end - cell_start);
      QString& cell = cell_texts[c];
      // A line break kept in a stored value is a space: the cell wraps, it is not cut short.
      if (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
        cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
        cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
      }
      cell_start = cell_end + 1;
      const double left = columns[c].left;
      const double right = std::max(left + 1, columns[c].right - kCellGap);
      if (columns[c].right <= columns[c].left) continue;  // pushed out by SurfaceAreaRight
      int line = 0;
      for (const Span& span : BreakText(cell, m, left, left, right)) {
        cells[c].push_back(Placed{line, span});
        if (span.breaks_after) ++line;
      }
      row_lines = std::max(row_lines, line + 1);
    }

    // Keep a row on one page when a page can hold it.
    const int row_height = row_lines * lh;
    if (y + row_height > limit && y > top_margin_ && row_height <= limit - top_margin_) {
      document_.pages.emplace_back();
      y = top_margin_;
    }
    std::vector<std::size_t> next(columns.size(), 0);
    for (int line = 0; line < row_lines; ++line) {
      if (y + lh > limit && y > top_margin_) {
        document_.pages.emplace_back();
        y = top_margin_;
      }
      y_ = y;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        auto& placed = cells[c];
        while (next[c] < placed.size() && placed[next[c]].line == line) {
          const Span& span = placed[next[c]].span;
          QString piece = cell_texts[c].mid(span.start, span.end - span.start);
          if (!IsBlank(piece)) {
            PlaceRun(piece, span.x, y, Align::kLeft, m.Width(piece));
          }
          ++next[c];
        }
      }
      y += lh;
    }
  }
  y_ = y;
  line_height_ = 0;
  x_ = indent_ = left_margin_;
}

void Letterhead(Surface& surface, const CompanyInfo& company, double detail_points) {
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceBold(true);
  surface.SurfaceY(1440);
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph(company.CompanyName);
  surface.SurfaceFontSize(detail_points);
  surface.SurfaceParagraph(company.CompanyAddress);
  surface.SurfaceParagraph(company.CompanyCityStateZip);
  surface.SurfaceParagraph(company.CompanyPhone);
  surface.SurfaceLetterheadDone();
}

}  // namespace tenvora
