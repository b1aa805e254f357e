/*
 * Keeps one table of run styles for the whole process, so each text run stores a number instead of
 * its font, and implements TextRuns' compact storage. InternRunStyle gives every equal (font,
 * size, bold, align) the same number, counted from 0 in order of first use, and RunStyleOf reads a
 * style back. TextRuns appends each run's text to one buffer and records an Item for it. Values
 * builds the TextRun view lazily, and every change resets that view.
 */
#include "surface/document.h"

#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace tenvora {
namespace {

struct StyleTable {
  std::mutex mutex;
  std::deque<RunStyle> styles;  // a deque keeps the references handed out valid
  std::map<std::tuple<std::string, double, bool, Align>, std::uint32_t, std::less<>> ids;
};

StyleTable& Styles() {
  static StyleTable* table = new StyleTable;  // never destroyed: documents may outlive main
  return *table;
}

}  // namespace

std::uint32_t InternRunStyle(std::string_view font, double size, bool bold, Align align) {
  StyleTable& table = Styles();
  // Lookup and insertion share one lock, so two threads cannot give one style two numbers.
  std::lock_guard<std::mutex> lock(table.mutex);
  auto key = std::make_tuple(std::string(font), size, bold, align);
  auto it = table.ids.find(key);
  if (it != table.ids.end()) return it->second;
  // The number is the style's index in the deque: the third new style gets 2. RunStyleOf reads it
  // with at(), so an unknown number throws std::out_of_range.
  const auto id = static_cast<std::uint32_t>(table.styles.size());
  table.styles.push_back(RunStyle{std::get<0>(key), size, bold, align});
  table.ids.emplace(std::move(key), id);
  return id;
}

const RunStyle& RunStyleOf(std::uint32_t style) {
  StyleTable& table = Styles();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.styles.at(style);
}

// The cached values are dropped rather than copied; the next read rebuilds them from the copied
// buffer and items.
TextRuns& TextRuns::operator=(const TextRuns& other) {
  if (this != &other) {
    chars_ = other.chars_;
    items_ = other.items_;
    values_.reset();
  }
  return *this;
}

void TextRuns::Add(std::string_view text, std::uint32_t style, int x, int y, int width) {
  const std::size_t start = chars_.size();
  chars_.append(text);
  EndText(start, style, x, y, width);
}

// text_start must be the buffer size taken before the text was appended. For example, with 10
// bytes already stored, appending "Rent" gives offset 10 and length 4.
void TextRuns::EndText(std::size_t text_start, std::uint32_t style, int x, int y, int width) {
  // A page's text passing 4 GB is beyond any printer; the offsets are 32-bit.
  items_.push_back(Item{static_cast<std::uint32_t>(text_start),
                        static_cast<std::uint32_t>(chars_.size() - text_start), style, x, y,
                        width});
  // Any cached TextRun view is now stale, and references into it end here.
  values_.reset();
}

void TextRuns::ShrinkToFit() {
  chars_.shrink_to_fit();
  items_.shrink_to_fit();
}

void TextRuns::push_back(const TextRun& run) {
  Add(run.text, InternRunStyle(run.font, run.size, run.bold, run.align), run.x, run.y, run.width);
}

// Compares style numbers and each run's text rather than the cached view, so two equal pages match
// without building values.
bool TextRuns::operator==(const TextRuns& other) const {
  if (items_.size() != other.items_.size()) return false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& a = items_[i];
    const Item& b = other.items_[i];
    // Equal styles have equal numbers.
    if (a.style != b.style || a.x != b.x || a.y != b.y || a.width != b.width ||
        Text(i) != other.Text(i)) {
      return false;
    }
  }
  return true;
}

const std::vector<TextRun>& TextRuns::Values() const {
  // Built on first read: each item's text is copied out and its style looked up by number.
  if (!values_) {
    auto values = std::make_unique<std::vector<TextRun>>();
    values->reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      const RunStyle& style = RunStyleOf(item.style);
      values->push_back(TextRun{std::string(Text(i)), style.font, style.size, style.bold,
                                style.align, item.x, item.y, item.width});
    }
    values_ = std::move(values);
  }
  return *values_;
}

}  // namespace tenvora
