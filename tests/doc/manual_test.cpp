// The user manual as the build made it: one page per chapter, every link to a page or a place in
// it resolves, every page is reached from the first, and every picture a page shows is one the
// build drew with the programs' windows (listed in images/pictures.txt by tools/manual_pictures)
// and holds a picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both folders come from macros set at compile time, so the tests read fixed places whatever the
// working directory is.
const fs::path kManual = fs::u8path(SUITE_MANUAL_DIR);
const fs::path kSources = fs::u8path(SUITE_MANUAL_SOURCES);

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string
// instead of an error, so callers must notice emptiness themselves.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The values of attribute `name` in `html`, entities and percent escapes decoded.
std::vector<std::string> Attributes(const std::string& html, const std::string& name) {
  std::vector<std::string> values;
  // The whitespace before the name keeps "id" from matching inside "data-id". The element is not
  // looked at, so href also picks up the stylesheet link.
  const std::regex attribute("\\s" + name + "=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    QString value = QString::fromStdString((*it)[1].str());
    // The entity goes first: decoding percent escapes earlier would turn "%26amp;" into "&amp;"
    // and then decode it a second time.
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    values.push_back(QUrl::fromPercentEncoding(value.toUtf8()).toStdString());
  }
  return values;
}

struct Page {
  std::string html;
  std::set<std::string> ids;
  std::vector<std::string> links;     ///< href
  std::vector<std::string> pictures;  ///< img src
};

// Keys are bare file names, the form in which pages link to each other, so a link's file part can
// be looked up directly.
std::map<std::string, Page> Pages() {
  std::map<std::string, Page> pages;
  for (const fs::directory_entry& entry : fs::directory_iterator(kManual)) {
    if (entry.path().extension() != ".html") continue;
    Page page;
    page.html = Read(entry.path());
    for (const std::string& id : Attributes(page.html, "id")) page.ids.insert(id);
    page.links = Attributes(page.html, "href");
    page.pictures = Attributes(page.html, "src");
    pages[entry.path().filename().string()] = std::move(page);
  }
  return pages;
}

bool External(const std::string& link) {
  return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 ||
         link.rfind("mailto:", 0) == 0;
}

std::set<std::string> MadePictures() {
  std::set<std::string> made;
  std::istringstream list(Read(kManual / "images" / "pictures.txt"));
  for (std::string name; std::getline(list, name);) {
    // The prefix turns a listed name into the form of a page's src value, so the two sets can be
    // compared.
    if (!name.empty()) made.insert("images/" + name);
  }
  return made;
}

TEST(ManualTest, EveryChapterWrittenHasItsPage) {
  const std::map<std::string, Page> pages = Pages();
  std::set<std::string> chapters;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSources)) {
    // The folder's README is for those who write the manual.
    if (entry.path().extension() == ".md" && entry.path().stem() != "README")
      chapters.insert(entry.path().stem().string() + ".html");
  }
  ASSERT_TRUE(chapters.count("index.html"));
  std::set<std::string> made;
  for (const auto& [name, page] : pages) made.insert(name);
  // Set equality works both ways: a chapter without a page fails, and so does a page left without
  // its chapter.
  EXPECT_EQ(made, chapters);
  for (const auto& [name, page] : pages) {
    EXPECT_NE(page.html.find("<html lang=\"ru\">"), std::string::npos) << name;
    EXPECT_NE(page.html.find("<h1 class=\"title\">"), std::string::npos) << name;
    EXPECT_EQ(page.html.find(".md\""), std::string::npos) << name << " links a source file";
  }
}

TEST(ManualTest, EveryLinkLeadsToAPageOfTheManualAndAPlaceOnIt) {
  const std::map<std::string, Page> pages = Pages();
  for (const auto& [name, page] : pages) {
    for (const std::string& link : page.links) {
      if (link == "manual.css" || External(link)) continue;
      // "a.html#b" splits into file "a.html" and place "b"; "#b" has an empty file and so means
      // the current page; "a.html" has no place to check.
      const std::size_t hash = link.find('#');
      const std::string file = hash == std::string::npos ? link : link.substr(0, hash);
      const std::string place = hash == std::string::npos ? "" : link.substr(hash + 1);
      const std::string target = file.empty() ? name : file;
      const auto found = pages.find(target);
      // This has to be an ASSERT, because found is dereferenced below.
      ASSERT_NE(found, pages.end()) << name << ": " << link << " leads to no page";
      if (!place.empty()) {
        EXPECT_TRUE(found->second.ids.count(place)) << name << ": " << link << " has no place";
      }
    }
  }
}

TEST(ManualTest, EveryPageIsReachedFromTheFirst) {
  const std::map<std::string, Page> pages = Pages();
  // A page is marked when it is queued, not when it is read, so pages linking to each other cannot
  // be queued again and the walk ends.
  std::set<std::string> reached{"index.html"};
  std::vector<std::string> next{"index.html"};
  while (!next.empty()) {
    // at() throws if index.html is missing; the other names are queued only after being found in
    // pages.
    const Page& page = pages.at(next.back());
    next.pop_back();
    for (const std::string& link : page.links) {
      // Without a "#", find gives npos and substr keeps the whole link. External links, the
      // stylesheet and the empty file of "#b" are no keys of pages, so the next test drops them.
      const std::string file = link.substr(0, link.find('#'));
      if (pages.count(file) && reached.insert(file).second) next.push_back(file);
    }
  }
  for (const auto& [name, page] : pages) EXPECT_TRUE(reached.count(name)) << name;
}

TEST(ManualTest, EveryPictureShownWasDrawnByTheBuildWithTheWindows) {
  const std::set<std::string> made = MadePictures();
  // With an empty list, the image checks below would pass without looking at anything.
  ASSERT_FALSE(made.empty());
  std::set<std::string> shown;
  for (const auto& [name, page] : Pages()) {
    for (const std::string& picture : page.pictures) {
      shown.insert(picture);
      EXPECT_TRUE(made.count(picture))
          << name << " shows " << picture << ", which the build did not draw";
    }
  }
  // Undrawn pictures were already reported with their page above; this adds those drawn but not
  // shown.
  EXPECT_EQ(shown, made) << "pictures drawn but shown nowhere";
  for (const std::string& picture : made) {
    const QImage image(QString::fromStdString((kManual / picture).string()));
    // A missing or unreadable file gives a null image, which has no pixels to sample.
    ASSERT_FALSE(image.isNull()) << picture;
    EXPECT_GE(image.width(), 60) << picture;
    EXPECT_GE(image.height(), 40) << picture;
    std::set<QRgb> colours;
    // Every third pixel of every third row is enough: the smallest allowed image, 60 by 40, still
    // gives 20 * 14 = 280 samples. The count is tested between rows, so the set may end with more
    // than 8 colours.
    for (int y = 0; y < image.height() && colours.size() < 8; y += 3) {
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 8u) << picture << " is nearly blank";
  }
  // The sources hold no picture of their own that could drift from the windows.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSources)) {
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
  }
}

}  // namespace
