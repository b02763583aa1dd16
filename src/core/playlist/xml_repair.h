#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// Mends the two faults that XSPF writers commonly leave in their lists (kid3 among them,
// which writes titles and names unescaped), so that such a list still reads whole:
//   - an "&" that starts no character or entity reference becomes "&amp;";
//   - inside an element that holds only text in XSPF (title, creator, location...), a "<"
//     that starts neither its end tag, a CDATA section nor a comment becomes "&lt;".
// A well-formed list passes through unchanged. Bytes may arrive in chunks of any size.
class TXmlRepair {
 public:
  // Appends what can be told so far to out; keeps the few bytes that need more to decide.
  void feed(std::string_view bytes, std::string& out);
  // The bytes kept back, at the end of the text.
  void finish(std::string& out);

 private:
  enum class TMode { text, markup, doctype, cdata, comment, instruction };
  // How many bytes at the start of pending_ were handled; 0 when more bytes are needed.
  std::size_t step(std::string_view pending, bool last, std::string& out);
  std::size_t stepText(std::string_view pending, bool last, std::string& out);
  std::size_t stepMarkup(std::string_view pending, std::string& out);
  void endTag();

  std::string pending_;
  TMode mode_ = TMode::text;
  TMode afterSection_ = TMode::text;  // where a CDATA section or comment returns to
  std::string tag_;                   // the markup of the tag being copied
  char quote_ = 0;                    // the quote of an attribute value being copied
  char lastInTag_ = 0;                // the tag's last byte that is no blank, quotes aside
  int bracketDepth_ = 0;              // inside a DOCTYPE's internal subset
  std::string leaf_;                  // the name of the text-only element we are in
};

}  // namespace tunevine
