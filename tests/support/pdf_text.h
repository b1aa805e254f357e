#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "surface/document.h"

namespace tenvora::testing {

// The words of each page of a PDF file as poppler's pdftotext reads them (physical layout,
// lines top to bottom), one text per page with the words joined by single blanks. Empty
// when the file cannot be read.
inline std::vector<std::string> PdfPageWords(const std::string& path) {
  const std::string command = "pdftotext -layout -enc UTF-8 '" + path + "' - 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (::pclose(pipe) != 0) return {};
  }
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t feed = out.find('\f'); feed != std::string::npos;
       start = feed + 1, feed = out.find('\f', start)) {
    std::istringstream words(out.substr(start, feed - start));
    std::string page;
    for (std::string word; words >> word;) page += (page.empty() ? "" : " ") + word;
    pages.push_back(page);
  }
  return pages;
}

// The same for a composed document: its runs line by line (top to bottom, then left to
// right), split into words.
inline std::vector<std::string> DocumentPageWords(const Document& document) {
  std::vector<std::string> pages;
  for (const Page& page : document.pages) {
    std::vector<TextRun> runs = page.texts;
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::string text;
    for (const TextRun& run : runs) {
      std::istringstream words(run.text);
      for (std::string word; words >> word;) text += (text.empty() ? "" : " ") + word;
    }
    pages.push_back(text);
  }
  return pages;
}

}  // namespace tenvora::testing
