#!/usr/bin/python3
"""Makes real audio files for the tag tests and the benches, with Debian's encoders and
taggers: a few seconds of tone each.

  make_audio_fixtures.py tests FOLDER        one file per format and tagger (see FILES below)
  make_audio_fixtures.py tree FOLDER COUNT [pictures]
      COUNT tagged MP3 and FLAC files in folders of 50; with "pictures", each with a 1 MiB
      cover (FLAC: and 8 KiB of padding) of zero bytes, left as holes where the file system
      can (fallocate --dig-holes), so that many files take little disk

Exits 77 naming the missing tool when an encoder, a tagger or mutagen is not installed.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import zlib


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{tool} is not installed", file=sys.stderr)
            sys.exit(77)


try:
    import mutagen.id3 as id3
    from mutagen.apev2 import APEv2
    from mutagen.asf import ASF
    from mutagen.flac import FLAC, Picture
except ImportError:
    print("python3-mutagen is not installed", file=sys.stderr)
    sys.exit(77)


def run(*args):
    subprocess.run(args, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def ffmpeg(out, seconds, *args):
    run("ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
        f"sine=frequency=440:sample_rate=44100:duration={seconds}", "-ac", "2", *args, out)


def lame(wav, out, *args):
    run("lame", "--quiet", *args, wav, out)


def vbri_from_xing(path):
    """Turns lame's Xing frame into a VBRI one (the header Fraunhofer's encoders write)."""
    data = bytearray(open(path, "rb").read())
    at = data.find(b"Xing")
    if at < 0:
        raise SystemExit("no Xing header in " + path)
    flags = struct.unpack(">I", data[at + 4:at + 8])[0]
    frames = struct.unpack(">I", data[at + 8:at + 12])[0] if flags & 1 else 0
    size = struct.unpack(">I", data[at + 12:at + 16])[0] if flags & 2 else len(data)
    vbri = b"VBRI" + struct.pack(">HHHIIHHHH", 1, 1105, 75, size, frames, 0, 1, 2, 1)
    frame = data.rfind(b"\xff", 0, at - 4)  # the frame header before the side info
    start = at - 32 - 4  # VBRI stands 32 bytes after the 4-byte header, always
    data[start + 36:start + 36 + len(vbri)] = vbri
    data[at + len(vbri):at + 120] = bytes(120 - len(vbri))
    del frame
    open(path, "wb").write(bytes(data))


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def unsynchronised(data):
    """Inserts a zero after every 0xFF that a sync pattern or a zero follows (and at the end)."""
    out = bytearray()
    for i, byte in enumerate(data):
        out.append(byte)
        if byte == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def id3v2_tag(version, frames, flags=0, extended=b"", padding=64):
    """A hand-made ID3v2 tag; frames are (id, body, format flags) with the body as stored."""
    body = bytearray(extended)
    for ident, data, fmt in frames:
        if version == 2:
            body += ident + struct.pack(">I", len(data))[1:] + data
        else:
            size = syncsafe(len(data)) if version == 4 else struct.pack(">I", len(data))
            body += ident + size + bytes([0, fmt]) + data
    body += bytes(padding)
    if flags & 0x80 and version < 4:
        body = bytearray(unsynchronised(bytes(body)))
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body)) + bytes(body)


def text(encoding, value):
    return bytes([encoding]) + value


def prepend(path, tag):
    data = open(path, "rb").read()
    open(path, "wb").write(tag + data)


def make_hand_tags(p, wav):
    """ID3v2 tags as other taggers lay them out, put before lame's audio by hand."""
    lame(wav, p("plain.mp3"), "-b", "128", "-t")  # -t: no Info frame, a plain CBR stream
    plain = open(p("plain.mp3"), "rb").read()

    def write(name, tag):
        open(p(name), "wb").write(tag + plain)

    # ID3v2.2: three-letter frames, a UTF-16 title with its byte order mark.
    write("v22.mp3", id3v2_tag(2, [
        (b"TT2", text(1, "Zwei \u00fcber".encode("utf-16")), 0),
        (b"TP1", text(0, b"V22 Artist"), 0),
        (b"TAL", text(0, b"V22 Album"), 0),
        (b"TYE", text(0, b"1999"), 0),
        (b"TCO", text(0, b"(17)"), 0),
        (b"TRK", text(0, b"5/9"), 0),
        (b"COM", text(0, b"eng\x00V22 note"), 0),
        (b"PIC", b"\x00JPG\x03\x00" + bytes([0xFF, 0xE0]) * 4096, 0)]))
    # ID3v2.3 unsynchronised as a whole: 0xFF bytes in a title and a picture.
    write("v23_unsync.mp3", id3v2_tag(3, [
        (b"APIC", b"\x00image/jpeg\x00\x03\x00" + bytes([0xFF, 0xFB, 0x00]) * 20000, 0),
        (b"TIT2", text(0, b"Unsync \xff\xfe"), 0),
        (b"TPE1", text(1, "Syncless".encode("utf-16")), 0),
        (b"TCON", text(0, b"Pop"), 0)], flags=0x80))
    # ID3v2.3 with an extended header (a CRC) and a grouped frame.
    write("v23_extended.mp3", id3v2_tag(3, [
        (b"TIT2", text(0, b"Extended"), 0),
        (b"TALB", b"\x07" + text(0, b"Grouped Album"), 0x20),
        (b"TYER", text(0, b"2004"), 0)], flags=0x40,
        extended=struct.pack(">IHI", 10, 0x8000, 0) + b"\x12\x34\x56\x78"))
    # ID3v2.4: an extended header, frames unsynchronised one by one with their data length,
    # two artists, a UTF-16BE album.
    title = text(3, "Vier \u00ff\u00e0".encode("utf-8"))
    write("v24_frames.mp3", id3v2_tag(4, [
        (b"TIT2", syncsafe(len(title)) + unsynchronised(title), 0x03),
        (b"TPE1", text(3, b"One\x00Two"), 0),
        (b"TALB", text(2, "Big End".encode("utf-16-be")), 0),
        (b"TDRC", text(0, b"2012-03-04"), 0),
        (b"COMM", text(0, b"engdesc\x00described") , 0),
        (b"COMM", text(3, b"eng\x00V24 note"), 0)], flags=0x40,
        extended=syncsafe(6) + b"\x01\x00"))
    # ID3v2.4 unsynchronised as a whole: the flag in the tag's header stands for every frame,
    # whether the frame carries its own flag as well or not.
    write("v24_tag_unsync.mp3", id3v2_tag(4, [
        (b"APIC", unsynchronised(b"\x00image/jpeg\x00\x03\x00" + bytes([0xFF, 0xFB, 0x00]) * 20000),
         0),
        (b"TIT2", unsynchronised(text(0, b"Wide \xff\xfe Sync")), 0),
        (b"TPE1", unsynchronised(text(0, b"Both \xff\xe0 Flags")), 0x02),
        (b"TCON", text(0, b"Pop"), 0)], flags=0x80))
    # A cover, an object and private data before the texts, as taggers that keep the order
    # frames were added in write them: the walk passes over the bodies and finds the texts.
    rng = random.Random(3)
    for version, date in ((3, b"TYER"), (4, b"TDRC")):
        write(f"covers_first_v2{version}.mp3", id3v2_tag(version, [
            (b"APIC", b"\x00image/jpeg\x00\x03\x00" + rng.randbytes(1 << 20), 0),
            (b"GEOB", b"\x00application/octet-stream\x00save.bin\x00\x00" +
             rng.randbytes(256 << 10), 0),
            (b"PRIV", b"com.example.player\x00" + rng.randbytes(64 << 10), 0),
            (b"TIT2", text(0, b"After Covers"), 0),
            (b"TPE1", text(0, b"Late Artist"), 0),
            (b"TALB", text(0, b"Late Album"), 0),
            (date, text(0, b"2002"), 0),
            (b"TRCK", text(0, b"3/12"), 0),
            (b"COMM", text(0, b"eng\x00Late note"), 0)]))
    # A compressed title (zlib, its size before it), which only a full reader unpacks.
    title = text(0, b"Packed Title")
    write("compressed.mp3", id3v2_tag(3, [
        (b"TIT2", struct.pack(">I", len(title)) + zlib.compress(title), 0x80),
        (b"TPE1", text(0, b"Plain Artist"), 0)]))


def flac_blocks(path):
    data = open(path, "rb").read()
    at, blocks = 4, []
    while True:
        head = data[at]
        size = int.from_bytes(data[at + 1:at + 4], "big")
        blocks.append((head & 0x7F, data[at + 4:at + 4 + size]))
        at += 4 + size
        if head & 0x80:
            return blocks, data[at:]


def write_flac_blocks(path, blocks, audio):
    out = bytearray(b"fLaC")
    for i, (kind, body) in enumerate(blocks):
        out.append(kind | (0x80 if i == len(blocks) - 1 else 0))
        out += len(body).to_bytes(3, "big") + body
    open(path, "wb").write(bytes(out) + audio)


def add_flac_picture(path, data):
    f = FLAC(path)
    picture = Picture()
    picture.type, picture.mime, picture.desc, picture.data = 3, "image/jpeg", "cover", data
    f.add_picture(picture)
    f.save(padding=lambda info: 8192)


def make_tests(folder):
    need("ffmpeg", "lame", "flac", "oggenc", "opusenc", "id3v2", "kid3-cli")
    os.makedirs(folder, exist_ok=True)
    p = lambda name: os.path.join(folder, name)
    ffmpeg(p("tone.wav"), 4, "-c:a", "pcm_s16le")
    ffmpeg(p("tone7.wav"), 7, "-c:a", "pcm_s16le")
    wav, wav7 = p("tone.wav"), p("tone7.wav")

    # lame: ID3v2 only (the block at the end is audio padding), CBR with an Info frame.
    lame(wav, p("lame_cbr.mp3"), "-b", "128", "--id3v2-only", "--tt", "Lame Title",
         "--ta", "Lame Artist", "--tl", "Lame Album", "--ty", "1997", "--tc", "Lame note",
         "--tg", "Rock")
    # lame VBR (Xing), then a copy whose first frame carries VBRI instead.
    lame(wav7, p("lame_vbr.mp3"), "-V", "2", "--id3v2-only", "--tt", "VBR")
    lame(wav7, p("vbri.mp3"), "-V", "2", "--noreplaygain")
    vbri_from_xing(p("vbri.mp3"))
    # Both tags on one MP3, with different texts: ID3v2 wins field by field.
    lame(wav, p("both.mp3"), "-b", "96")
    run("id3v2", "-1", "-a", "V1 Artist", "-t", "V1 Title", "-A", "V1 Album", "-y", "1980",
        "-g", "17", p("both.mp3"))
    run("id3v2", "-2", "-t", "V2 Title", p("both.mp3"))
    # A numeric genre as id3v2 writes it: "(13)" in an ID3v2.3 frame.
    lame(wav, p("genre_number.mp3"), "-b", "64")
    run("id3v2", "-2", "-g", "13", "-t", "Numbered", p("genre_number.mp3"))
    # mutagen: ID3v2.4 with a UTF-8 title, two artists, a date, iTunNORM, a 1 MiB picture.
    shutil.copy(p("lame_cbr.mp3"), p("mutagen.mp3"))
    tags = id3.ID3()
    tags.add(id3.TIT2(encoding=3, text="Ünïcødé – 東京"))
    tags.add(id3.TPE1(encoding=3, text=["First", "Second"]))
    tags.add(id3.TDRC(encoding=3, text="2015-06-01T07:00:00"))
    tags.add(id3.TCON(encoding=3, text="Jazz"))
    tags.add(id3.COMM(encoding=3, lang="eng", desc="iTunNORM", text=" 0000044E 00000000"))
    tags.add(id3.COMM(encoding=3, lang="eng", desc="", text="Plain comment"))
    tags.add(id3.APIC(encoding=3, mime="image/jpeg", type=3, desc="cover",
                      data=random.Random(1).randbytes(1 << 20)))
    tags.save(p("mutagen.mp3"), v2_version=4)
    # An ID3v1 block alone, in capitals: the name's case does not matter.
    lame(wav, p("ONLY_V1.MP3"), "-b", "64")
    run("id3v2", "-1", "-t", "Caf\xe9", "-a", "V1 Only", p("ONLY_V1.MP3"))

    run("flac", "--silent", "-f", "-T", "TITLE=Flac Title", "-T", "ARTIST=Flac Artist",
        "-T", "ALBUM=Flac Album", "-T", "DATE=1997-09-22", "-T", "GENRE=13",
        "-T", "COMMENT=Flac note", "-o", p("tagged.flac"), wav)
    run("oggenc", "-Q", "-t", "Ogg Title", "-a", "Ogg Artist", "-l", "Ogg Album", "-d", "2001",
        "-G", "Ambient", "-c", "COMMENT=Ogg note", "-o", p("tagged.ogg"), wav)
    run("opusenc", "--quiet", "--title", "Opus Title", "--artist", "Opus Artist", "--album",
        "Opus Album", "--date", "2020", "--genre", "Pop", "--comment", "COMMENT=Opus note",
        wav, p("tagged.opus"))
    ffmpeg(p("tagged.m4a"), 5, "-c:a", "aac", "-b:a", "96k", "-metadata", "title=M4A Title",
           "-metadata", "artist=M4A Artist", "-metadata", "album=M4A Album", "-metadata",
           "date=2011", "-metadata", "comment=M4A note", "-metadata", "genre=Rock")
    ffmpeg(p("tagged.wma"), 5, "-c:a", "wmav2", "-b:a", "64k", "-metadata", "title=WMA Title",
           "-metadata", "artist=WMA Artist", "-metadata", "album=WMA Album", "-metadata",
           "genre=Pop")
    # ffmpeg keeps a date under a name of its own; mutagen writes the fields WMA has for them.
    wma = ASF(p("tagged.wma"))
    wma["WM/Year"], wma["Description"] = "2003", "WMA note"
    wma.save()
    ffmpeg(p("tagged.wav"), 3, "-c:a", "pcm_s16le", "-metadata", "title=Wav Title",
           "-metadata", "artist=Wav Artist")
    # kid3-cli: an M4A and a FLAC tagged after encoding.
    ffmpeg(p("kid3.m4a"), 2, "-c:a", "aac", "-b:a", "64k")
    run("kid3-cli", "-c", "set title 'Kid3 Title'", "-c", "set artist 'Kid3 Artist'",
        "-c", "set date 2018", p("kid3.m4a"))
    run("flac", "--silent", "-f", "-o", p("kid3.flac"), wav)
    run("kid3-cli", "-c", "set title 'Kid3 Flac'", "-c", "set genre '(17)'", p("kid3.flac"))
    make_hand_tags(p, wav)
    # A FLAC with a 1 MiB picture and 8 KiB of padding after its comment, and one whose
    # picture comes before the comment.
    shutil.copy(p("tagged.flac"), p("picture.flac"))
    flac = FLAC(p("picture.flac"))
    flac["TRACKNUMBER"] = "7/9"
    flac.save()
    add_flac_picture(p("picture.flac"), random.Random(2).randbytes(1 << 20))
    blocks, audio = flac_blocks(p("picture.flac"))
    order = {0: 0, 6: 1, 4: 2}
    write_flac_blocks(p("picture_first.flac"),
                      sorted(blocks, key=lambda b: order.get(b[0], 3)), audio)
    # Three frame layouts of lame's Xing and Info headers besides MPEG-1 stereo: their side
    # information differs in size, and so does where the header stands.
    lame(wav, p("lame_mono.mp3"), "-m", "m", "-V", "2")
    lame(wav, p("lame_mpeg2.mp3"), "--resample", "22.05", "-V", "4")
    lame(wav, p("lame_mpeg25_mono.mp3"), "-m", "m", "--resample", "11.025", "-V", "6")
    # An APE tag between the audio and an ID3v1 block, which only TagLib reads; and an
    # ID3v1.1 block with a track number.
    lame(wav, p("ape.mp3"), "-b", "64", "--id3v2-only", "--tt", "Id3 Title")
    ape = APEv2()
    ape["Artist"], ape["Album"] = "Ape Artist", "Ape Album"
    ape.save(p("ape.mp3"))
    run("id3v2", "-1", "-a", "V1 Artist", "-y", "1977", p("ape.mp3"))
    lame(wav, p("v1_track.mp3"), "-b", "64")
    run("id3v2", "-1", "-t", "V1 Track", "-T", "9", p("v1_track.mp3"))
    # Random bytes under an audio name.
    rng = random.Random(22)
    open(p("noise.mp3"), "wb").write(rng.randbytes(65536))


def make_tree(folder, count, pictures=False):
    need("ffmpeg", "lame", "flac")
    os.makedirs(folder, exist_ok=True)
    base = os.path.join(folder, ".base")
    os.makedirs(base, exist_ok=True)
    wav = os.path.join(base, "tone.wav")
    ffmpeg(wav, 3, "-c:a", "pcm_s16le")
    kinds = []
    for name, args in (("cbr.mp3", ["-b", "128"]), ("vbr.mp3", ["-V", "4"])):
        lame(wav, os.path.join(base, name), *args)
        kinds.append(name)
    run("flac", "--silent", "-f", "-o", os.path.join(base, "tone.flac"), wav)
    kinds.append("tone.flac")
    audio = {k: open(os.path.join(base, k), "rb").read() for k in kinds}
    dig_holes = shutil.which("fallocate") is not None
    for i in range(count):
        sub = os.path.join(folder, f"album {i // 50:04d}")
        if i % 50 == 0:
            os.makedirs(sub, exist_ok=True)
        kind = kinds[i % len(kinds)]
        ext = ".flac" if kind.endswith(".flac") else ".mp3"
        path = os.path.join(sub, f"{i % 50 + 1:02d} track {i}{ext}")
        open(path, "wb").write(audio[kind])
        if ext == ".flac":
            f = FLAC(path)
            f["TITLE"], f["ARTIST"] = f"Title {i}", f"Artist {i % 97}"
            f["ALBUM"] = os.path.basename(sub)
            f["DATE"], f["GENRE"] = "1999", "Rock"
            if pictures:
                picture = Picture()
                picture.type, picture.mime, picture.data = 3, "image/jpeg", bytes(1 << 20)
                f.add_picture(picture)
            f.save(padding=lambda info: 8192 if pictures else info.get_default_padding())
        else:
            tags = id3.ID3()
            tags.add(id3.TIT2(encoding=3, text=f"Title {i}"))
            tags.add(id3.TPE1(encoding=3, text=f"Artist {i % 97}"))
            tags.add(id3.TALB(encoding=3, text=os.path.basename(sub)))
            tags.add(id3.TDRC(encoding=3, text="1999"))
            tags.add(id3.TCON(encoding=3, text="17"))
            if pictures:
                tags.add(id3.APIC(encoding=0, mime="image/jpeg", type=3, desc="",
                                  data=bytes(1 << 20)))
            tags.save(path, v2_version=4 if i % 2 else 3, v1=2 if i % 3 == 0 else 0)
        if pictures and dig_holes:
            subprocess.run(["fallocate", "--dig-holes", path], check=False)
    shutil.rmtree(base)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "tests":
        make_tests(sys.argv[2])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "tree":
        make_tree(sys.argv[2], int(sys.argv[3]), sys.argv[4:] == ["pictures"])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
