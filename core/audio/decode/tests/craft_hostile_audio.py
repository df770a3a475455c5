#!/usr/bin/env python3
"""Writes hostile and edge-case audio files for the decoder tests: craft_hostile_audio.py (<kind> <path>)...

Large files are sparse (ftruncate), so they cost no disk space and no time to make. Ogg and MP4 files start
as a short encode by ffmpeg whose declared length is then patched.
"""
import os
import struct
import subprocess
import sys

GIB = 1 << 30


def sparse(path, size, head=b""):
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size)


def wav_header(rate, channels, bits, data_bytes, format_tag=1):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * block, block, bits)
    riff_size = 4 + (8 + len(fmt)) + (8 + data_bytes)
    return (b"RIFF" + struct.pack("<I", min(riff_size, 0xFFFFFFFF)) + b"WAVE" + b"fmt " + struct.pack("<I", len(fmt))
            + fmt + b"data" + struct.pack("<I", data_bytes))


def wav(path, rate, channels, frames, bits=16, format_tag=1):
    """A WAV whose data chunk declares `frames` frames; the data is zeros, sparse when large."""
    data_bytes = frames * channels * bits // 8
    head = wav_header(rate, channels, bits, data_bytes, format_tag)
    sparse(path, len(head) + data_bytes, head)


def wav_with_huge_list(path, list_first):
    """Four stereo frames and a LIST chunk claiming 0xFFFFFFE9 bytes, whose INFO tag claims 0x7FFFFFF0."""
    fmt = struct.pack("<HHIIHH", 1, 2, 44100, 44100 * 4, 4, 16)
    data = b"data" + struct.pack("<I", 16) + bytes(range(16))
    huge = b"LIST" + struct.pack("<I", 0xFFFFFFE9) + b"INFO" + b"INAM" + struct.pack("<I", 0x7FFFFFF0) + b"name"
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + (huge + data if list_first else data + huge)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)


def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def comm(channels, frames):
    # 16-bit, 44,100 Hz as an 80-bit extended float.
    return chunk(b"COMM", struct.pack(">hIh", channels, frames, 16) + bytes.fromhex("400EAC44000000000000"))


# 1,800 s at 48 kHz: 86,400,000 frames, over the 72,000,000-frame limit; the files below declare it without
# holding it, so only a check of the header can refuse them before the memory is spent.
LONG_FRAMES = 86_400_000


def flac_header_only(path, rate, channels, frames):
    """A FLAC stream marker and a STREAMINFO block (4,096-frame blocks, 16 bits), and no audio frames."""
    packed = (rate << 44) | ((channels - 1) << 41) | (15 << 36) | frames
    info = struct.pack(">HH", 4096, 4096) + bytes(6) + packed.to_bytes(8, "big") + bytes(16)
    with open(path, "wb") as f:
        f.write(b"fLaC" + bytes([0x80]) + len(info).to_bytes(3, "big") + info)


def mp3_with_xing(path, mp3_frames):
    """An MPEG-1 layer III stream at 48 kHz, 128 kbit/s: a Xing header declaring `mp3_frames` frames of 1,152
    samples, then ten silent frames."""
    header, frame_bytes, side_info_bytes = bytes.fromhex("FFFB9400"), 384, 32
    xing = header + bytes(side_info_bytes) + b"Xing" + struct.pack(">II", 1, mp3_frames)
    with open(path, "wb") as f:
        f.write(xing + bytes(frame_bytes - len(xing)) + (header + bytes(frame_bytes - 4)) * 10)


def ffmpeg_encode(path, codec, container):
    """Two tenths of a second of a 48 kHz stereo tone."""
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=r=48000:d=0.2", "-ac", "2",
                    "-c:a", codec, "-f", container, path], check=True)
    with open(path, "rb") as f:
        return bytearray(f.read())


def ogg_crc(page):
    crc = 0
    for byte in page:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def ogg_long(path):
    """A short Ogg Vorbis file whose last page's granule position (its end in frames) says LONG_FRAMES."""
    data = ffmpeg_encode(path, "libvorbis", "ogg")
    last = data.rfind(b"OggS")
    data[last + 6:last + 14] = struct.pack("<q", LONG_FRAMES)
    data[last + 22:last + 26] = bytes(4)
    data[last + 22:last + 26] = struct.pack("<I", ogg_crc(data[last:]))
    with open(path, "wb") as f:
        f.write(data)


def m4a_long(path):
    """A short AAC file in MP4 whose media header and last sample duration both say LONG_FRAMES."""
    data = ffmpeg_encode(path, "aac", "mp4")
    mdhd = data.find(b"mdhd")
    assert data[mdhd + 4] == 0 and struct.unpack(">I", data[mdhd + 16:mdhd + 20])[0] == 48000
    data[mdhd + 20:mdhd + 24] = struct.pack(">I", LONG_FRAMES)
    stts = data.find(b"stts")
    entries = struct.unpack(">I", data[stts + 8:stts + 12])[0]
    last_delta = stts + 12 + 8 * entries - 4
    data[last_delta:last_delta + 4] = struct.pack(">I", LONG_FRAMES)
    with open(path, "wb") as f:
        f.write(data)


def pcm16(frames, channels=2):
    """Deterministic 16-bit samples: a ramp on the first channel, a pseudo-random sequence on the second."""
    out, state = bytearray(), 12345
    for n in range(frames):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        values = [(n * 37) % 65536 - 32768, (state >> 15) - 32768][:channels]
        out += struct.pack("<%dh" % channels, *values)
    return bytes(out)


def wav_declaring(path, held, declared, rate=48000):
    """A stereo 16-bit WAV of `held` frames whose fact and data chunks declare `declared` frames (the library
    takes the length from the fact chunk only when the data chunk claims at least as much)."""
    fmt = struct.pack("<HHIIHH", 1, 2, rate, rate * 4, 4, 16)
    audio = pcm16(held)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, declared) + b"data"
            + struct.pack("<I", declared * 4) + audio)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def flac_declaring(path, held, declared, rate=48000):
    """A stereo FLAC of `held` frames, encoded by ffmpeg, whose STREAMINFO then says `declared` frames."""
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "s16le", "-ar", str(rate), "-ac", "2", "-i", "pipe:",
                    "-c:a", "flac", "-f", "flac", path], input=pcm16(held), check=True)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    assert data[:4] == b"fLaC" and data[4] & 0x7F == 0
    # The 36-bit total is the low end of the 8 bytes at offset 10 of the block, after its 4-byte header.
    at = 8 + 10
    packed = int.from_bytes(data[at:at + 8], "big")
    data[at:at + 8] = ((packed & ~((1 << 36) - 1)) | declared).to_bytes(8, "big")
    with open(path, "wb") as f:
        f.write(data)


def ssnd(frames, channels):
    return chunk(b"SSND", struct.pack(">II", 0, 0) + bytes(frames * channels * 2))


def aiff(path, chunks, form_size_extra=0):
    body = b"AIFF" + b"".join(chunks)
    with open(path, "wb") as f:
        f.write(b"FORM" + struct.pack(">I", len(body) + form_size_extra) + body)


KINDS = {
    "sparse_1gib": lambda p: sparse(p, GIB),
    "sparse_1gib_plus_one": lambda p: sparse(p, GIB + 1),
    "wav_5_1": lambda p: wav(p, 48000, 6, 64),
    # 1,500 s at 48 kHz is 72,000,000 frames; one more frame is over the frame limit.
    "wav_48k_over_1500_s": lambda p: wav(p, 48000, 2, 72_000_001),
    # 3,600 s at 8 kHz is 28,800,000 frames; one more is over the duration limit but not the frame limit.
    "wav_8k_over_3600_s": lambda p: wav(p, 8000, 2, 28_800_001),
    "wav_4k": lambda p: wav(p, 4000, 2, 16),
    "wav_no_channels": lambda p: wav(p, 44100, 0, 16),
    "wav_s64": lambda p: wav(p, 44100, 2, 16, bits=64),
    # IMA ADPCM codes 4 bits a sample; the decoder refuses to open for 16.
    "wav_ima_adpcm_16_bit": lambda p: wav(p, 44100, 2, 64, bits=16, format_tag=0x11),
    "wav_no_data": lambda p: wav(p, 48000, 1, 0),
    "wav_11_bytes": lambda p: open(p, "wb").write(b"RIFF\x03\0\0\0WAV"),
    "wav_huge_list_after_data": lambda p: wav_with_huge_list(p, False),
    "wav_huge_list_before_data": lambda p: wav_with_huge_list(p, True),
    "aiff_ssnd_before_comm": lambda p: aiff(p, [ssnd(4, 2), comm(2, 4)]),
    "aiff_form_beyond_file": lambda p: aiff(p, [comm(2, 4), ssnd(4, 2)], form_size_extra=2),
    "aiff_short_comm": lambda p: aiff(p, [chunk(b"COMM", bytes(16)), ssnd(4, 2)]),
    "aiff_chunk_beyond_form": lambda p: aiff(p, [comm(2, 4), chunk(b"SSND", bytes(8))[:8] + bytes(4)]),
    "aiff_no_ssnd": lambda p: aiff(p, [comm(2, 4), chunk(b"ANNO", b"odd")]),
    # Playlists and concatenation scripts name other files; the decoder must never open them.
    "hls_playlist": lambda p: open(p, "w").write("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n/etc/hostname\n"),
    "ffconcat": lambda p: open(p, "w").write("ffconcat version 1.0\nfile /etc/hostname\n"),
    "aiff_valid": lambda p: aiff(p, [chunk(b"ANNO", b"odd"), comm(2, 4), ssnd(4, 2)]),
    # Declared lengths, rates and channel counts that the header alone must refuse.
    "wav_long": lambda p: wav(p, 48000, 2, LONG_FRAMES),
    "aiff_long": lambda p: aiff(p, [comm(2, LONG_FRAMES), ssnd(4, 2)]),
    "flac_long": lambda p: flac_header_only(p, 48000, 2, LONG_FRAMES),
    "flac_8_channels": lambda p: flac_header_only(p, 48000, 8, 0),
    "flac_655350_hz": lambda p: flac_header_only(p, 655350, 2, 0),
    "mp3_xing_long": lambda p: mp3_with_xing(p, LONG_FRAMES // 1152),
    "ogg_long": ogg_long,
    # Declared lengths that the files do not hold: they decode to what they hold, as the library reads it.
    "wav_declares_72m_holds_10": lambda p: wav_declaring(p, 10, 72_000_000),
    "flac_declares_72m_holds_10": lambda p: flac_declaring(p, 10, 72_000_000),
    "wav_declares_fewer": lambda p: wav_declaring(p, 48_000, 16_000),
    "flac_declares_fewer": lambda p: flac_declaring(p, 48_000, 16_000),
    "m4a_long": m4a_long,
}

if __name__ == "__main__":
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    if len(sys.argv) < 3 or len(sys.argv) % 2 == 0 or any(kind not in KINDS for kind, _ in pairs):
        sys.exit("usage: craft_hostile_audio.py (<%s> <path>)..." % "|".join(KINDS))
    for kind, path in pairs:
        KINDS[kind](path)
