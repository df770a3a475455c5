#!/usr/bin/env python3
"""Writes hostile and edge-case audio files for the decoder tests: craft_hostile_audio.py (<kind> <path>)...

Large files are sparse (ftruncate), so they cost no disk space and no time to make.
"""
import os
import struct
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


def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def comm(channels, frames):
    # 16-bit, 44,100 Hz as an 80-bit extended float.
    return chunk(b"COMM", struct.pack(">hIh", channels, frames, 16) + bytes.fromhex("400EAC44000000000000"))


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
    "aiff_ssnd_before_comm": lambda p: aiff(p, [ssnd(4, 2), comm(2, 4)]),
    "aiff_form_beyond_file": lambda p: aiff(p, [comm(2, 4), ssnd(4, 2)], form_size_extra=2),
    "aiff_short_comm": lambda p: aiff(p, [chunk(b"COMM", bytes(16)), ssnd(4, 2)]),
    "aiff_chunk_beyond_form": lambda p: aiff(p, [comm(2, 4), chunk(b"SSND", bytes(8))[:8] + bytes(4)]),
    "aiff_no_ssnd": lambda p: aiff(p, [comm(2, 4), chunk(b"ANNO", b"odd")]),
    # Playlists and concatenation scripts name other files; the decoder must never open them.
    "hls_playlist": lambda p: open(p, "w").write("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n/etc/hostname\n"),
    "ffconcat": lambda p: open(p, "w").write("ffconcat version 1.0\nfile /etc/hostname\n"),
    "aiff_valid": lambda p: aiff(p, [chunk(b"ANNO", b"odd"), comm(2, 4), ssnd(4, 2)]),
}

if __name__ == "__main__":
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    if len(sys.argv) < 3 or len(sys.argv) % 2 == 0 or any(kind not in KINDS for kind, _ in pairs):
        sys.exit("usage: craft_hostile_audio.py (<%s> <path>)..." % "|".join(KINDS))
    for kind, path in pairs:
        KINDS[kind](path)
