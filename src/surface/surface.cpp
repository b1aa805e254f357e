#include "surface/surface.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "surface/fonts.h"
#include "surface/printer.h"

namespace tenvora {

// Measuring tools for one font. Shaping is the costly part of layout, so:
// - a run made only of figures ("0-9 $ , . - / ( )" and spaces: dates, amounts, numbers) is
//   measured from a table taken when the face is first used: the sum of its characters'
//   advances, plus the face's kerning of each pair of them that it kerns (Liberation Serif
//   kerns "11"). The table is used only when shaping agrees with it, checked when it is
//   taken on every pair and on every triple around a kerned pair; otherwise such runs are
//   shaped like any text;
// - other words and runs are shaped once and their widths kept in a cache of the most
//   recently used ones, of bounded size, so a listing's many distinct words neither grow it
//   nor empty it all at once.
// Advances are whole 64ths of a pixel, so the sums are exact in a double, in any order.
struct Surface::Metrics {
  static constexpr std::size_t kCachedWidths = 8192;
  // Negative amounts print in parentheses ("$0.00;($0.00)"), so those are figures too.
  static constexpr char16_t kFigures[] = u"0123456789$,.-/ ()";
  static constexpr int kFigureCount = 18;

  Metrics(const std::string& name, double points, bool bold)
      : font(SurfaceFont(name, points, bold)),
        fm(font),
        line_height(static_cast<int>(std::lround(fm.lineSpacing()))),
        space(fm.horizontalAdvance(QLatin1Char(' '))) {
    TakeFigureTable();
  }

  double Width(QStringView text) {
    if (figures_exact) {
      double w = 0;
      int previous = -1;
      bool figures = true;
      for (QChar c : text) {
        const char16_t u = c.unicode();
        const int f = u < 128 ? figure_index[u] : -1;
        if (f < 0) {
          figures = false;
          break;
        }
        w += advance[f];
        if (previous >= 0) w += kerning[previous][f];
        previous = f;
      }
      if (figures) return w;
    }
    return ShapedWidth(text);
  }

  // The advance of a word or run as shaped, from the cache when it was measured lately. Looked
  // up without copying the text, since most lookups find it.
  double ShapedWidth(QStringView text) {
    const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
    auto it = index.find(key);
    if (it != index.end()) {
      if (it->second != recent.begin()) recent.splice(recent.begin(), recent, it->second);
      return it->second->width;
    }
    const double w = fm.horizontalAdvance(text.toString());
    if (index.size() >= kCachedWidths) {
      index.erase(std::u16string_view(recent.back().text));
      recent.pop_back();
    }
    recent.push_front(Cached{std::u16string(key), w});
    index.emplace(std::u16string_view(recent.front().text), recent.begin());
    return w;
  }

  double Shaped(std::initializer_list<int> figures) const {
    QString text;
    for (int f : figures) text += QChar(kFigures[f]);
    return fm.horizontalAdvance(text);
  }

  void TakeFigureTable() {
    std::fill(std::begin(figure_index), std::end(figure_index), -1);
    for (int f = 0; f < kFigureCount; ++f) {
      figure_index[kFigures[f]] = f;
      advance[f] = Shaped({f});
    }
    for (int a = 0; a < kFigureCount; ++a) {
      for (int b = 0; b < kFigureCount; ++b)
        kerning[a][b] = Shaped({a, b}) - advance[a] - advance[b];
    }
    figures_exact = false;
    for (int a = 0; a < kFigureCount; ++a) {
      for (int b = 0; b < kFigureCount; ++b) {
        for (int c = 0; c < kFigureCount; ++c) {
          if (kerning[a][b] == 0 && kerning[b][c] == 0) continue;
          if (Shaped({a, b, c}) !=
              advance[a] + advance[b] + advance[c] + kerning[a][b] + kerning[b][c]) {
            return;
          }
        }
      }
    }
    // Longer runs as the documents print them, in case the face shapes beyond pairs.
    figures_exact = true;
    for (const char16_t* sample : {u"$1,234,567.89", u"-$0.05", u"12/31/2025", u" 1000000",
                                   u"11/11/2011", u"($111,111.11)", u"01-02-03 / 4.5,6 $7"}) {
      const QString text = QString::fromUtf16(sample);
      if (fm.horizontalAdvance(text) != Width(text)) {
        figures_exact = false;
        return;
      }
    }
  }

  struct Cached {
    std::u16string text;
    double width;
  };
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
  int figure_index[128];  // of an ASCII character in kFigures, or -1
  double advance[kFigureCount];
  double kerning[kFigureCount][kFigureCount];  // added for the pair, often 0
  bool figures_exact = false;
  std::list<Cached> recent;  // most recently used first
  // Keys view the texts held in `recent`, whose nodes never move.
  std::unordered_map<std::u16string_view, std::list<Cached>::iterator, KeyHash> index;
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
int FitChars(QStringView text, int from, int to, double room, const QFontMetricsF& fm,
             double* width) {
  double w = 0;
  int i = from;
  while (i < to) {
    int len = (text[i].isHighSurrogate() && i + 1 < to) ? 2 : 1;
    double cw = fm.horizontalAdvance(text.mid(i, len).toString());
    if (i > from && w + cw > room) break;
    w += cw;
    i += len;
  }
  *width = w;
  return i;
}

// Appends the UTF-8 form of `text`; most runs are ASCII and are copied as they are.
void AppendUtf8(std::string& out, QStringView text) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(text.size()));
  char* p = out.data() + at;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) {
      out.resize(at);
      const QByteArray bytes = text.toUtf8();
      out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      return;
    }
    *p++ = static_cast<char>(c.unicode());
  }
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
  const int hundredths = static_cast<int>(std::lround(font_size_ * 100));
  if (last_metrics_ && last_metrics_key_ == std::tie(font_name_, hundredths, bold_)) {
    return *last_metrics_;
  }
  auto key = std::make_tuple(font_name_, static_cast<int>(std::lround(font_size_ * 100)), bold_);
  auto it = metrics_.find(key);
  if (it == metrics_.end()) {
    it = metrics_.emplace(key, std::make_unique<Metrics>(font_name_, font_size_, bold_)).first;
  }
  last_metrics_ = it->second.get();
  last_metrics_key_ = key;
  return *last_metrics_;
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
  printed_document_ = Document{};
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
      for (std::size_t i = skip; i < page.texts.Count() && document_.title.empty(); ++i) {
        const std::string_view text = page.texts.Text(i);
        const QString run = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (!IsBlank(run)) document_.title = run.trimmed().toStdString();
      }
      skip = 0;
    }
  }
  if (document_.title.empty()) document_.title = "Document";
  if (!document_.pages.empty()) document_.pages.back().texts.ShrinkToFit();
  pending_title_.clear();
  left_margin_ = right_margin_ = top_margin_ = bottom_margin_ = kDefaultMargin;
  if (!preview_) printer_.Print(document_);
  emit DocumentChanged();
}

// Output without a StartDocument opens one rather than being lost.
void Surface::EnsureDocument() {
  if (!open_) BeginDocument();
}

void Surface::StartPage() {
  // The page left behind is finished: what growing its buffers left unused goes back.
  if (!document_.pages.empty()) document_.pages.back().texts.ShrinkToFit();
  document_.pages.emplace_back();
}

void Surface::AddPage() {
  StartPage();
  x_ = indent_ = left_margin_;
  y_ = top_margin_;
  line_height_ = 0;
}

void Surface::SurfacePreview(bool on) { preview_ = on; }

void Surface::SurfaceLetterheadDone() {
  letterhead_runs_ = document_.pages.empty() ? 0 : document_.pages.front().texts.Count();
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

const Document& Surface::PrintedDocument() const {
  if (!printed_form_) return document_;
  printed_document_ = printed_form_(SurfaceOrientation());
  return printed_document_;
}

int Surface::SurfaceTextHeight(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  Metrics& m = CurrentMetrics();
  int lines = 1;
  std::vector<Span> spans;
  BreakText(text, m, indent_, indent_, RightEdge(indent_), spans);
  for (const Span& span : spans) {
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
  for (std::size_t i = 0; i < items.texts.Count(); ++i) {
    const TextRuns::Item& item = items.texts.ItemAt(i);
    page.texts.Add(items.texts.Text(i), item.style, item.x, item.y, item.width);
  }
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

void Surface::BreakText(QStringView text, Metrics& m, double first_x, double left, double right,
                        std::vector<Span>& spans) const {
  spans.clear();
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
}

std::uint32_t Surface::CurrentStyle(Align align) {
  if (!style_known_ || style_.font != font_name_ || style_.size != font_size_ ||
      style_.bold != bold_ || style_.align != align) {
    style_ = RunStyle{font_name_, font_size_, bold_, align};
    style_id_ = InternRunStyle(font_name_, font_size_, bold_, align);
    style_known_ = true;
  }
  return style_id_;
}

void Surface::PlaceRun(QStringView piece, double x, int y, Align align, double width) {
  const std::uint32_t style = CurrentStyle(align);
  TextRuns& runs = document_.pages.back().texts;
  std::string& chars = runs.BeginText();
  const std::size_t start = chars.size();
  AppendUtf8(chars, piece);
  runs.EndText(start, style, static_cast<int>(std::lround(x)), y,
               static_cast<int>(std::lround(width)));
}

Surface::PlainWidth Surface::SurfacePlainWidth(std::string_view ascii) {
  Metrics& m = CurrentMetrics();
  plain_.resize(ascii.size());
  for (std::size_t i = 0; i < ascii.size(); ++i) plain_[i] = static_cast<unsigned char>(ascii[i]);
  const QStringView text(plain_.data(), static_cast<qsizetype>(plain_.size()));
  const qsizetype n = text.size();
  // As BreakText measures a line: its words and the blanks between them; blanks after the last
  // word do not decide the wrap.
  PlainWidth width;
  double pending = 0;
  int words = 0;
  qsizetype j = 0;
  while (j < n) {
    qsizetype k = j;
    if (text[j] == QLatin1Char(' ')) {
      while (k < n && text[k] == QLatin1Char(' ')) ++k;
      pending += static_cast<double>(k - j) * m.space;
    } else {
      while (k < n && text[k] != QLatin1Char(' ')) ++k;
      width.line += pending + m.Width(text.mid(j, k - j));
      pending = 0;
      ++words;
    }
    j = k;
  }
  // One word and no blanks: the run is that word, measured already.
  width.run = n > 0 && words == 1 && pending == 0 && text[0] != QLatin1Char(' ') ? width.line
                                                                                 : m.Width(text);
  return width;
}

void Surface::SurfacePlainText(int x, int y, std::string_view ascii, PlainWidth width) {
  EnsureDocument();
  Metrics& m = CurrentMetrics();
  x_ = indent_ = x;
  y_ = y;
  // As Emit places a text that stays on one line.
  if (y_ + m.line_height > BottomLimit() && y_ > top_margin_) {
    StartPage();
    y_ = top_margin_;
  }
  double at = x;
  if (align_ == Align::kCentre) at = x + std::max(0.0, (RightEdge(x) - at - width.run) / 2);
  document_.pages.back().texts.Add(ascii, CurrentStyle(align_), static_cast<int>(std::lround(at)),
                                   y_, static_cast<int>(std::lround(width.run)));
  line_height_ = m.line_height;
  x_ = at + width.run;
}

void Surface::BreakLine() {
  y_ += line_height_ > 0 ? line_height_ : CurrentMetrics().line_height;
  line_height_ = 0;
  x_ = indent_;
}

void Surface::Emit(QStringView text, bool end_paragraph) {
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
  std::vector<Span>& spans = spans_;
  BreakText(text, m, x_, left, right, spans);
  bool line_start = x_ <= left + 0.5;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& span = spans[i];
    const bool line_end = span.breaks_after || i + 1 == spans.size();
    const QStringView piece = text.mid(span.start, span.end - span.start);
    const bool blank = IsBlank(piece);
    double x = span.x;
    double width = span.width;
    if (!blank) {
      // A line that would cross the bottom margin goes to the top of a new page.
      int h = std::max(line_height_, m.line_height);
      if (y_ + h > BottomLimit() && y_ > top_margin_) {
        StartPage();
        y_ = top_margin_;
        line_height_ = 0;
      }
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

  // Reused from row to row: a table may have a million rows.
  std::vector<std::vector<Span>>& cells = table_cells_;
  if (cells.size() < columns.size()) cells.resize(columns.size());
  std::vector<QStringView> cell_texts(columns.size());
  std::vector<QString> joined(columns.size());  // cells whose line breaks became spaces
  std::vector<std::size_t> next(columns.size());
  const QStringView all(text);
  int pos = head_end + 1;
  const int n = static_cast<int>(text.size());
  while (pos < n) {
    int row_end = static_cast<int>(all.indexOf(QLatin1Char(';'), pos));
    if (row_end < 0) row_end = n;
    const QStringView row = all.mid(pos, row_end - pos);
    pos = row_end + 1;
    if (row_end == n && IsBlank(row)) break;

    // Lay out each cell within its column; a span's line is counted by its breaks.
    int row_lines = 1;
    int cell_start = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      cells[c].clear();
      cell_texts[c] = QStringView();
      if (cell_start > row.size()) continue;
      int cell_end = static_cast<int>(row.indexOf(QLatin1Char('|'), cell_start));
      if (cell_end < 0) cell_end = static_cast<int>(row.size());
      QStringView cell = row.mid(cell_start, cell_end - cell_start);
      // A line break kept in a stored value is a space: the cell wraps, it is not cut short.
      if (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
        QString& copy = joined[c];
        copy = cell.toString();
        copy.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        copy.replace(QLatin1Char('\r'), QLatin1Char(' '));
        copy.replace(QLatin1Char('\n'), QLatin1Char(' '));
        cell = copy;
      }
      cell_texts[c] = cell;
      cell_start = cell_end + 1;
      const double left = columns[c].left;
      const double right = std::max(left + 1, columns[c].right - kCellGap);
      if (columns[c].right <= columns[c].left) continue;  // pushed out by SurfaceAreaRight
      BreakText(cell, m, left, left, right, cells[c]);
      int line = 0;
      for (const Span& span : cells[c]) {
        if (span.breaks_after) ++line;
      }
      row_lines = std::max(row_lines, line + 1);
    }

    // Keep a row on one page when a page can hold it.
    const int row_height = row_lines * lh;
    if (y + row_height > limit && y > top_margin_ && row_height <= limit - top_margin_) {
      StartPage();
      y = top_margin_;
    }
    std::fill(next.begin(), next.end(), 0);
    for (int line = 0; line < row_lines; ++line) {
      if (y + lh > limit && y > top_margin_) {
        StartPage();
        y = top_margin_;
      }
      y_ = y;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<Span>& spans = cells[c];
        // The spans of this line: up to and including the one that breaks after it.
        while (next[c] < spans.size()) {
          const Span& span = spans[next[c]];
          const QStringView piece = cell_texts[c].mid(span.start, span.end - span.start);
          if (!IsBlank(piece)) PlaceRun(piece, span.x, y, Align::kLeft, m.Width(piece));
          ++next[c];
          if (span.breaks_after) break;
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
