#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/company.h"
#include "surface/document.h"

namespace tenvora {

class Printer;

// The one page-composition surface of the run. Callers compose with the operations below
// and end the document; it then goes to the printer, or stays for the preview window.
//
// Layout rules:
// - Positions are twips from the page's top-left corner. Margins are 1 inch on every side
//   until SurfaceMargin sets another (it sets all four). A margin set before StartDocument
//   holds for that document; after EndDocument they return to 1 inch.
// - StartDocument resets the font to Times New Roman (drawn as Liberation Serif) 10 pt,
//   not bold, left-aligned, and the position to the top-left margin corner.
// - Text wraps at the right margin. Wrapped lines start again at the x the output began
//   at when SurfaceX set it (so a label printed at x 4032 stays in its column), else at
//   the left margin. A line that would cross the bottom margin starts a new page at the
//   top margin.
// - SurfaceParagraph ends its line and returns to the left margin; " " and "" give one
//   blank line. SurfaceText leaves the position where its text ends.
// - CR LF, LF or CR start a new line. A tab moves on to the next half-inch stop.
// - Centred lines are centred between the line's left edge and the right margin.
// - SurfaceTable lays out cells in the given column widths from SurfaceAreaLeft, each
//   cell's text starting at its column's left edge and wrapped 60 twips short of the
//   next column, the row growing to its tallest cell (a line break kept in a cell is a
//   space); a row that does not fit on the page moves to the next
//   one (a row taller than a page is split). SurfaceAreaTop, when set, is where the next
//   table starts; SurfaceAreaRight, when set, is the right edge no column crosses.
class Surface : public QObject {
  Q_OBJECT
 public:
  // SurfaceAction values.
  static constexpr int StartDocument = 3;
  static constexpr int NewPage = 4;
  static constexpr int EndDocument = 6;

  static constexpr int kDefaultMargin = 1440;
  static constexpr double kDefaultFontSize = 10;
  static constexpr int kTabStop = 720;
  static constexpr int kCellGap = 60;  // kept clear at the right of each table cell

  explicit Surface(Printer& printer, QObject* parent = nullptr);
  ~Surface() override;

  void SurfaceAction(int action);

  void SurfacePreview(bool on);
  bool SurfacePreview() const { return preview_; }

  void SurfaceParagraph(std::string_view text);
  void SurfaceText(std::string_view text);
  // "w1|w2|...;" then rows "c1|c2|...;".
  void SurfaceTable(std::string_view text);

  void SurfaceAlign(int align);  // 0 left, 1 centred
  int SurfaceAlign() const { return static_cast<int>(align_); }
  void SurfaceFontName(std::string_view name);
  const std::string& SurfaceFontName() const { return font_name_; }
  void SurfaceFontSize(double points);
  double SurfaceFontSize() const { return font_size_; }
  void SurfaceBold(bool bold);
  bool SurfaceBold() const { return bold_; }

  void SurfaceX(int twips);
  int SurfaceX() const;
  void SurfaceY(int twips);
  int SurfaceY() const { return y_; }

  // The paper in the current orientation.
  int SurfacePageWidth() const { return PaperWidth(orientation_); }
  int SurfacePageHeight() const { return PaperHeight(orientation_); }
  int SurfaceBottomMargin() const { return bottom_margin_; }
  void SurfaceMargin(int twips);
  int SurfaceMargin() const { return left_margin_; }

  int SurfaceAreaLeft() const { return left_margin_; }
  void SurfaceAreaRight(int twips) { area_right_ = twips; }
  int SurfaceAreaRight() const;
  void SurfaceAreaTop(int twips) { area_top_ = twips; }
  int SurfaceAreaTop() const { return area_top_ >= 0 ? area_top_ : y_; }

  // 0 portrait, 1 landscape. A finished document keeps its layout; the preview shows it on
  // paper of the orientation set now.
  void SurfaceOrientation(int orientation);
  int SurfaceOrientation() const { return static_cast<int>(orientation_); }

  // The page the preview shows, from 1.
  void SurfacePreviewPage(int page);
  int SurfacePreviewPage() const { return preview_page_; }

  // Beyond the classic set: the title a printout carries (its print job's name, and its PDF
  // file name when there is no printer); kept until the document ends. Without one, the
  // document's first line of text after the letterhead serves, so that a document is never
  // named after the landlord's company.
  void SurfaceTitle(std::string_view title) { pending_title_ = std::string(title); }
  // The text placed so far is the letterhead: it does not name the document.
  void SurfaceLetterheadDone();
  // How a document previewed now is composed for the printer, when that differs from what
  // the preview shows (Final Edit's letterhead is larger on screen): called with the
  // orientation to print in. Cleared when a document starts; empty when the preview is
  // the printed form.
  using PrintedFormFn = std::function<Document(int orientation)>;
  void SurfacePrintedForm(PrintedFormFn compose) { printed_form_ = std::move(compose); }
  // The document "Save as &PDF..." writes: the printed form in the current orientation, or
  // the document as composed (not a copy of it). Valid until the next call or document.
  const Document& PrintedDocument() const;
  // The height, in twips, that `text` takes when placed from the start of a line with the
  // current font (its wrapping included), so a composer can keep a group of lines together.
  int SurfaceTextHeight(std::string_view text);
  // For composers that place many short cells of a long table themselves, the work
  // SurfaceText does for a plain one-line text, in two steps whose results they may keep:
  // printable ASCII, not blank, without tabs or line breaks. `run` is its width as placed;
  // `line` how far its last word reaches, which decides whether it wraps.
  struct PlainWidth {
    double run = 0;
    double line = 0;
  };
  // The widths in the current font.
  PlainWidth SurfacePlainWidth(std::string_view ascii);
  // Whether such a text placed from `x` stays on its line.
  bool SurfacePlainFits(int x, PlainWidth width) const {
    return x + width.line <= RightEdge(x) + 0.5;
  }
  // What SurfaceX(x), SurfaceY(y), SurfaceText(ascii) do for a text SurfacePlainFits at `x`,
  // with its SurfacePlainWidth in the current font.
  void SurfacePlainText(int x, int y, std::string_view ascii, PlainWidth width);
  // A straight line (rules, signature lines).
  void SurfaceLine(int x1, int y1, int x2, int y2);
  // Drawn items placed as they are on the current page (a chart composed elsewhere): texts,
  // lines, filled rectangles and polylines, at their own positions.
  void SurfaceItems(const Page& items);

  // The document being composed, or the last one finished.
  const Document& CurrentDocument() const { return document_; }
  int PageCount() const { return static_cast<int>(document_.pages.size()); }

 signals:
  // A document was started or finished.
  void DocumentChanged();
  // The orientation or the previewed page changed.
  void ViewChanged();

 private:
  struct Metrics;
  struct Span;
  Metrics& CurrentMetrics();
  void BeginDocument();
  void FinishDocument();
  void EnsureDocument();
  void AddPage();
  void StartPage();
  std::uint32_t CurrentStyle(Align align);
  int RightEdge(double left) const;
  int BottomLimit() const { return SurfacePageHeight() - bottom_margin_; }
  void Emit(QStringView text, bool end_paragraph);
  void BreakLine();
  void PlaceRun(QStringView piece, double x, int y, Align align, double width);
  // The spans of `text` laid out from `first_x`, wrapped lines starting at `left`, into `spans`.
  void BreakText(QStringView text, Metrics& m, double first_x, double left, double right,
                 std::vector<Span>& spans) const;

  Printer& printer_;
  Document document_;
  bool open_ = false;  // between StartDocument and EndDocument
  bool preview_ = false;
  Orientation orientation_ = Orientation::kPortrait;
  int preview_page_ = 1;
  std::string pending_title_;
  PrintedFormFn printed_form_;
  mutable Document printed_document_;
  std::size_t letterhead_runs_ = 0;  // on the first page

  int left_margin_ = kDefaultMargin;
  int right_margin_ = kDefaultMargin;
  int top_margin_ = kDefaultMargin;
  int bottom_margin_ = kDefaultMargin;
  int area_right_ = -1;
  int area_top_ = -1;

  std::string font_name_ = "Times New Roman";
  double font_size_ = kDefaultFontSize;
  bool bold_ = false;
  Align align_ = Align::kLeft;

  double x_ = kDefaultMargin;
  double indent_ = kDefaultMargin;  // where wrapped lines start
  int y_ = kDefaultMargin;
  int line_height_ = 0;  // of the runs placed on the current line so far

  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Metrics>> metrics_;
  Metrics* last_metrics_ = nullptr;  // the face asked for last, and its key
  std::tuple<std::string, int, bool> last_metrics_key_;
  // The style of the runs placed last, so a run looks up its style's number only when the
  // face, size, weight or alignment changed.
  RunStyle style_;
  std::uint32_t style_id_ = 0;
  bool style_known_ = false;
  // Kept from call to call, so laying out a line or a table row allocates nothing.
  std::vector<Span> spans_;
  std::vector<std::vector<Span>> table_cells_;
  std::u16string plain_;  // SurfacePlainWidth's text
};

// The company letterhead most documents open with: StartDocument; centred; bold;
// SurfaceY 1440; CompanyName at 18 points; CompanyAddress, CompanyCityStateZip and
// CompanyPhone at `detail_points` (12), each a paragraph.
void Letterhead(Surface& surface, const CompanyInfo& company, double detail_points = 12);

}  // namespace tenvora
