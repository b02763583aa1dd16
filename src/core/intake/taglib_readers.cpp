/*
 * Recognizes audio files by the bytes at their front or behind an ID3v2 tag there, and reads their
 * tags and length through TagLib. Each format is one TTagLibFormat constant that ties a test, a
 * list of extensions and a read function together, and kReaders lists them all. A read duplicates
 * the caller's descriptor, builds the TagLib file on it and hands the tags found to TTagSources,
 * strongest first, to be merged into columns. When that gives nothing, the ID3v1 block reader
 * takes over on the caller's own descriptor.
 */
#include "core/intake/taglib_readers.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "core/intake/id3v1_block_reader.h"
#include "core/intake/taglib_tag_sources.h"

namespace tunevine {

namespace {

using TagLib::IOStream;
// The read style passed to each TagLib file below. Audio properties are read along with the tags
// because the length column comes from them.
constexpr auto kAverage = TagLib::AudioProperties::Average;

// The size is tested first, so a file shorter than the mark just does not match. The mark's
// characters are compared as unsigned because some lie above 0x7F, such as 0xB2 in ASF's, and
// would be negative where char is signed.
bool startsWith(std::span<const unsigned char> bytes, std::string_view magic, std::size_t at = 0) {
  return bytes.size() >= at + magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin() + at,
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// A format known by the bytes at the front of the file or right after an ID3v2 tag there.
template <std::size_t N>
bool either(const TFileHead& head, const std::array<std::string_view, N>& magics,
            std::size_t at = 0) {
  for (std::string_view magic : magics) {
    if (startsWith(head.front, magic, at) || startsWith(head.afterId3v2, magic, at)) return true;
  }
  return false;
}

// FF FB 90 passes: layer bits 01, bit rate index 9, sample rate index 0. An AAC stream's FF F1 has
// the same sync bits but fails, as its layer bits are zero.
bool isMpegFrameStart(std::span<const unsigned char> bytes) {
  // Sync bits, a layer, and neither the reserved bit rate nor the reserved sample rate.
  return bytes.size() >= 3 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 &&
         (bytes[1] & 0x06) != 0 && (bytes[2] & 0xF0) != 0xF0 && (bytes[2] & 0x0C) != 0x0C;
}

// An Ogg page header takes 27 bytes plus one byte per segment. A first page with one short packet
// has one segment, so the codec's own mark begins at byte 28.
bool oggCodec(const TFileHead& head, std::string_view codec) {
  return startsWith(head.front, "OggS") && startsWith(head.front, codec, 28);
}

// MPEG audio: a frame at the very front or right after an ID3v2 tag. (An ID3v2 tag also
// fronts FLAC, TrueAudio and others; their own marks follow it.)
bool isMpeg(const TFileHead& head) {
  return isMpegFrameStart(head.front) || isMpegFrameStart(head.afterId3v2);
}

std::optional<TAudioTags> readMpeg(IOStream* stream) {
  TagLib::MPEG::File file(stream, TagLib::ID3v2::FrameFactory::instance(), true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  // The has tests ask what the file really holds. TagLib also keeps empty tag objects for tags the
  // file lacks, so testing the pointers instead would name absent tags in the Id column. The order
  // of these calls is the precedence: ID3v2, then APE, then ID3v1.
  if (file.hasID3v2Tag()) sources.addId3v2(*file.ID3v2Tag());
  if (file.hasAPETag()) sources.add("APE", file.APETag()->properties());
  if (file.hasID3v1Tag()) sources.addId3v1(*file.ID3v1Tag());
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readFlac(IOStream* stream) {
  TagLib::FLAC::File file(stream, TagLib::ID3v2::FrameFactory::instance(), true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  // The Vorbis comment is FLAC's native tag and goes first; ID3 tags fill only the columns it
  // leaves empty.
  if (file.hasXiphComment()) sources.add("Vorbis", file.xiphComment()->properties());
  if (file.hasID3v2Tag()) sources.addId3v2(*file.ID3v2Tag());
  if (file.hasID3v1Tag()) sources.addId3v1(*file.ID3v1Tag());
  return sources.columns(file.audioProperties());
}

template <class TOggFile>
std::optional<TAudioTags> readOgg(IOStream* stream) {
  TOggFile file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  // The four Ogg codecs all carry their tags as a Vorbis comment, so the Id reads "Vorbis" for
  // Opus and Speex files too.
  if (file.tag()) sources.add("Vorbis", file.tag()->properties());
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readMp4(IOStream* stream) {
  TagLib::MP4::File file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  if (file.hasMP4Tag()) sources.add("MP4", file.tag()->properties());
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readAsf(IOStream* stream) {
  TagLib::ASF::File file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  const TagLib::PropertyMap properties = file.tag()->properties();
  // An empty property map stands for no tag here. Adding it anyway would put "ASF" in the Id of an
  // untagged file.
  if (!properties.isEmpty()) sources.add("ASF", properties);
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readWav(IOStream* stream) {
  TagLib::RIFF::WAV::File file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  if (file.hasID3v2Tag()) sources.addId3v2(*file.ID3v2Tag());
  if (file.hasInfoTag()) sources.add("RIFF", file.InfoTag()->properties());
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readAiff(IOStream* stream) {
  TagLib::RIFF::AIFF::File file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  // For AIFF, TagLib's tag() is the ID3v2 tag itself.
  if (file.hasID3v2Tag()) sources.addId3v2(*file.tag());
  return sources.columns(file.audioProperties());
}

// Monkey's Audio, WavPack and Musepack: APE before ID3v1.
template <class TApeFamilyFile>
std::optional<TAudioTags> readApeFamily(IOStream* stream) {
  // The three TagLib classes offer the same constructor and tag methods, but no common base
  // declares those methods, hence the template.
  TApeFamilyFile file(stream, true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  if (file.hasAPETag()) sources.add("APE", file.APETag()->properties());
  if (file.hasID3v1Tag()) sources.addId3v1(*file.ID3v1Tag());
  return sources.columns(file.audioProperties());
}

std::optional<TAudioTags> readTrueAudio(IOStream* stream) {
  TagLib::TrueAudio::File file(stream, TagLib::ID3v2::FrameFactory::instance(), true, kAverage);
  if (!file.isValid()) return std::nullopt;
  TTagSources sources;
  if (file.hasID3v2Tag()) sources.addId3v2(*file.ID3v2Tag());
  if (file.hasID3v1Tag()) sources.addId3v1(*file.ID3v1Tag());
  return sources.columns(file.audioProperties());
}

// One format held as data, so that a further format needs new constants rather than a subclass.
// extensions_ only views its array, which must therefore live as long as the reader; the arrays
// below last for the whole run.
class TTagLibFormat final : public ITagFormatReader {
 public:
  using TRecognize = bool (*)(const TFileHead&);
  // Nothing when the file is not of the format after all.
  using TRead = std::optional<TAudioTags> (*)(IOStream*);

  constexpr TTagLibFormat(TRecognize recognize, std::span<const std::string_view> extensions,
                          TRead read)
      : recognize_(recognize), extensions_(extensions), read_(read) {}

  bool recognizes(const TFileHead& head) const override { return recognize_(head); }
  std::span<const std::string_view> extensions() const override { return extensions_; }

  TAudioTags read(int fd) const override {
    std::optional<TAudioTags> tags = readWithTagLib(fd);
    // A file named as this format that is not (a bare ID3v1 block, a damaged file) still
    // shows its ID3v1 block.
    return tags ? std::move(*tags) : TMarkedBlockReader().read(fd);
  }

 private:
  // Gives nothing when the descriptor cannot be duplicated or opened as a stream, when read_ finds
  // the file invalid, or when memory runs out. A duplicate shares its file offset with the
  // original, so TagLib's seeks also move the position of the caller's fd.
  std::optional<TAudioTags> readWithTagLib(int fd) const {
    // TagLib's stream owns and closes the descriptor it is given; the caller keeps its own.
    const int own = ::dup(fd);
    if (own < 0) return std::nullopt;
    TagLib::FileStream stream(own, true);
    // A stream that is not open has no file to close, so the duplicate must be closed here or it
    // would leak.
    if (!stream.isOpen()) {
      ::close(own);
      return std::nullopt;
    }
    // The TagLib file that read_ builds only borrows the stream and is gone before the stream
    // closes the duplicate. Exceptions other than bad_alloc go on to the caller.
    try {
      return read_(&stream);
    } catch (const std::bad_alloc&) {
      return std::nullopt;  // sizes in a damaged file that no memory can hold
    }
  }

  TRecognize recognize_;
  std::span<const std::string_view> extensions_;
  TRead read_;
};

constexpr std::array<std::string_view, 1> kMpegExtensions = {".mp3"};
constexpr std::array<std::string_view, 1> kFlacExtensions = {".flac"};
constexpr std::array<std::string_view, 2> kVorbisExtensions = {".ogg", ".oga"};
constexpr std::array<std::string_view, 1> kOpusExtensions = {".opus"};
constexpr std::array<std::string_view, 1> kSpeexExtensions = {".spx"};
constexpr std::array<std::string_view, 3> kMp4Extensions = {".m4a", ".m4b", ".mp4"};
constexpr std::array<std::string_view, 1> kAsfExtensions = {".wma"};
constexpr std::array<std::string_view, 1> kWavExtensions = {".wav"};
constexpr std::array<std::string_view, 2> kAiffExtensions = {".aif", ".aiff"};
constexpr std::array<std::string_view, 1> kApeExtensions = {".ape"};
constexpr std::array<std::string_view, 1> kWavPackExtensions = {".wv"};
constexpr std::array<std::string_view, 1> kMpcExtensions = {".mpc"};
constexpr std::array<std::string_view, 1> kTrueAudioExtensions = {".tta"};

constexpr std::array<std::string_view, 1> kFlacMagic = {"fLaC"};
// The blank is part of the four-byte mark.
constexpr std::array<std::string_view, 1> kApeMagic = {"MAC "};
constexpr std::array<std::string_view, 1> kWavPackMagic = {"wvpk"};
// "MPCK" opens Musepack stream version 8, "MP+" the older version 7.
constexpr std::array<std::string_view, 2> kMpcMagic = {"MPCK", "MP+"};
constexpr std::array<std::string_view, 1> kTrueAudioMagic = {"TTA1"};

const TTagLibFormat kFlac([](const TFileHead& h) { return either(h, kFlacMagic); }, kFlacExtensions,
                          readFlac);
const TTagLibFormat kVorbis([](const TFileHead& h) { return oggCodec(h, "\x01vorbis"); },
                            kVorbisExtensions, readOgg<TagLib::Ogg::Vorbis::File>);
const TTagLibFormat kOpus([](const TFileHead& h) { return oggCodec(h, "OpusHead"); },
                          kOpusExtensions, readOgg<TagLib::Ogg::Opus::File>);
// Speex pads its mark with blanks to eight bytes, and they are compared too.
const TTagLibFormat kSpeex([](const TFileHead& h) { return oggCodec(h, "Speex   "); },
                           kSpeexExtensions, readOgg<TagLib::Ogg::Speex::File>);
const TTagLibFormat kOggFlac(
    [](const TFileHead& h) {
      // The literal is in two pieces because the F would otherwise be read as a further digit of
      // the hex escape. The extension list passed below is empty, so this reader can be found by a
      // file's bytes but not by its name.
      return oggCodec(h,
                      "\x7f"
                      "FLAC");
    },
    {}, readOgg<TagLib::Ogg::FLAC::File>);
// The first four bytes are the length of the opening box, which varies; its type follows at byte
// 4.
const TTagLibFormat kMp4([](const TFileHead& h) { return startsWith(h.front, "ftyp", 4); },
                         kMp4Extensions, readMp4);
// The mark becomes a string_view by looking for its end, so it must not contain a zero byte; these
// eight have none.
const TTagLibFormat kAsf(
    [](const TFileHead& h) { return startsWith(h.front, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"); },
    kAsfExtensions, readAsf);
const TTagLibFormat kWav(
    [](const TFileHead& h) {
      // RIFF also fronts other kinds of file, such as AVI. Bytes 4 to 7 hold a size, and the type
      // at byte 8 decides.
      return startsWith(h.front, "RIFF") && startsWith(h.front, "WAVE", 8);
    },
    kWavExtensions, readWav);
const TTagLibFormat kAiff(
    [](const TFileHead& h) {
      return startsWith(h.front, "FORM") &&
             (startsWith(h.front, "AIFF", 8) || startsWith(h.front, "AIFC", 8));
    },
    kAiffExtensions, readAiff);
const TTagLibFormat kApe([](const TFileHead& h) { return either(h, kApeMagic); }, kApeExtensions,
                         readApeFamily<TagLib::APE::File>);
const TTagLibFormat kWavPack([](const TFileHead& h) { return either(h, kWavPackMagic); },
                             kWavPackExtensions, readApeFamily<TagLib::WavPack::File>);
const TTagLibFormat kMpc([](const TFileHead& h) { return either(h, kMpcMagic); }, kMpcExtensions,
                         readApeFamily<TagLib::MPC::File>);
const TTagLibFormat kTrueAudio([](const TFileHead& h) { return either(h, kTrueAudioMagic); },
                               kTrueAudioExtensions, readTrueAudio);
// A file with other bytes ahead of its first frame fails isMpeg, which looks at two exact places
// and does not search. Its extension is then all that points to this reader.
const TTagLibFormat kMpeg(isMpeg, kMpegExtensions, readMpeg);

// In the order of the add dialog's filter. No two tests take the same first bytes: MPEG's
// frame sync (also after an ID3v2 tag) begins none of the other formats' marks.
const std::array<const ITagFormatReader*, 14> kReaders = {
    &kMpeg, &kFlac, &kVorbis, &kOpus, &kSpeex,   &kOggFlac, &kMp4,
    &kAsf,  &kWav,  &kAiff,   &kApe,  &kWavPack, &kMpc,     &kTrueAudio,
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and callers own nothing. The
// array's size is written out as 14: raising it without adding an entry would leave a null pointer
// at the end.
std::span<const ITagFormatReader* const> tagLibReaders() {
  return kReaders;
}

// The same object as the first entry of kReaders, not a second reader.
const ITagFormatReader& tagLibMpegReader() {
  return kMpeg;
}

const ITagFormatReader& tagLibFlacReader() {
  return kFlac;
}

}  // namespace tunevine
