#!/usr/bin/env python3
"""Writes a song database of N songs in the editor's fixed layout, for the benchmarks.

Each entry holds the 40 known keys in their file order with values of the kinds the
editor writes (about 1.5 KB an entry): Japanese titles, genres and artists, varied
numbers, and now and then a foreign key behind the known keys. The same N and seed
always give the same bytes.

    python3 bench/generate_database.py 100000 /tmp/music_data_100000.json
"""

import argparse
import json
import os
import random
import sys

KEY_ORDER = (
    ["song_id", "title", "title_ascii", "genre", "artist"]
    + ["texture_title", "texture_artist", "texture_genre", "texture_load", "texture_list"]
    + ["font_idx", "game_version", "other_folder", "bemani_folder", "splittable_diff"]
    + [p + "_level" for p in ("SPB", "SPN", "SPH", "SPA", "SPL", "DPB", "DPN", "DPH", "DPA", "DPL")]
    + ["volume"]
    + [p + "_ident" for p in ("SPB", "SPN", "SPH", "SPA", "SPL", "DPB", "DPN", "DPH", "DPA", "DPL")]
    + ["bga_filename", "bga_delay", "afp_flag", "afp_data"]
)
assert len(KEY_ORDER) == 40

# Words of titles with their half-width spelling.
TITLE_WORDS = [
    ("夜明け", "YOAKE"), ("桜", "SAKURA"), ("星空", "HOSHIZORA"), ("未来", "MIRAI"),
    ("恋", "KOI"), ("夢", "YUME"), ("光", "HIKARI"), ("風", "KAZE"), ("雷鳴", "RAIMEI"),
    ("月影", "TSUKIKAGE"), ("花火", "HANABI"), ("迷宮", "MEIKYUU"), ("旋律", "SENRITSU"),
    ("青春", "SEISHUN"), ("運命", "UNMEI"), ("幻想", "GENSOU"), ("蒼穹", "SOUKYUU"),
    ("紅蓮", "GUREN"), ("千年", "SENNEN"), ("硝子", "GARASU"), ("さくら", "SAKURA"),
    ("ひかり", "HIKARI"), ("きみ", "KIMI"), ("ぼくら", "BOKURA"), ("ドリーム", "DREAM"),
    ("スター", "STAR"), ("ファンタジー", "FANTASY"), ("メモリー", "MEMORY"),
    ("ハート", "HEART"), ("ビート", "BEAT"), ("リズム", "RHYTHM"), ("ダンス", "DANCE"),
    ("ミラクル", "MIRACLE"), ("エンジェル", "ANGEL"), ("シンフォニー", "SYMPHONY"),
    ("ネオン", "NEON"), ("サイバー", "CYBER"), ("ギャラクシー", "GALAXY"),
]
PARTICLES = [("の", "NO"), ("と", "TO"), ("に", "NI"), ("・", ""), ("〜", "~")]
SUFFIXES = [
    (" (Long ver.)", " (LONG VER.)"), (" -Remix-", " -REMIX-"), ("！", "!"), ("？", "?"),
    (" feat. ミク", " FEAT. MIKU"), ("☆", "*"), (" \"Extra\"", " \"EXTRA\""),
]
GENRES = [
    "ポップス", "ロック", "テクノ", "トランス", "ハードコア", "ユーロビート", "アニメソング",
    "ゲーム音楽", "クラシック", "ジャズ", "ドラムンベース", "ハウス", "和風", "アンビエント",
    "ダブステップ", "ハイパーテクノ", "フュージョン", "ソウル", "エレクトロ", "ボーカロイド",
]
FAMILY_NAMES = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                "吉田", "山田", "佐々木", "松本", "井上", "木村", "林", "斎藤", "清水", "山崎"]
GIVEN_NAMES = ["翔太", "美咲", "大輔", "由美", "健一", "さくら", "陽菜", "蓮", "葵", "悠真",
               "結衣", "湊", "凛", "ひなた", "陸", "彩花"]
UNIT_NAMES = ["ミラージュ", "ノイズ", "ルミナス", "エクリプス", "プリズム", "スパイラル",
              "ホライゾン", "オーロラ", "DJ Kaze", "Sound Lab 零", "TAKA & 凛"]


def title(rng):
    words = rng.sample(TITLE_WORDS, rng.randint(1, 3))
    text, spelling = words[0]
    spellings = [spelling]
    for word, word_spelling in words[1:]:
        particle, particle_spelling = rng.choice(PARTICLES)
        text += particle + word
        spellings += [particle_spelling, word_spelling]
    ascii_text = " ".join(s for s in spellings if s)
    if rng.random() < 0.2:
        suffix, suffix_spelling = rng.choice(SUFFIXES)
        text += suffix
        ascii_text += suffix_spelling
    return text, ascii_text


def artist(rng):
    roll = rng.random()
    if roll < 0.5:
        return rng.choice(FAMILY_NAMES) + rng.choice(GIVEN_NAMES)
    if roll < 0.8:
        return rng.choice(UNIT_NAMES)
    return rng.choice(FAMILY_NAMES) + rng.choice(GIVEN_NAMES) + " feat. " + rng.choice(UNIT_NAMES)


def afp_data(rng):
    if rng.random() < 0.7:
        return [""] * 10
    return ["%08x" % rng.getrandbits(32) if rng.random() < 0.6 else "" for _ in range(10)]


def foreign_members(rng, song_id):
    """Members the editor does not know, of every kind of value, behind the known keys."""
    choices = [
        ("comment", lambda: "メモ: " + rng.choice(GENRES) + "の譜面を調整\t(v%d)" % rng.randint(1, 9)),
        ("bpm", lambda: rng.choice([120, 150.5, 174, 200.25, 0.0001, 1e+16])),
        ("tags", lambda: [rng.choice(GENRES) for _ in range(rng.randint(0, 3))]),
        ("license", lambda: {"owner": rng.choice(UNIT_NAMES), "expires": None,
                             "renewable": rng.random() < 0.5}),
        ("checksum", lambda: 10 ** 25 + song_id),
        ("preview", lambda: {}),
    ]
    return [(name, make()) for name, make in rng.sample(choices, rng.randint(1, 2))]


def entry(rng, song_id):
    text, ascii_text = title(rng)
    levels = [rng.choice([0, rng.randint(1, 12)]) for _ in range(10)]
    values = [
        song_id, text, ascii_text, rng.choice(GENRES), artist(rng),
        song_id, rng.randint(0, 99999), rng.randint(0, 999), song_id * 2, song_id * 3 + 1,
        rng.randint(0, 12), rng.randint(1, 32), rng.randint(0, 3), rng.randint(0, 1),
        rng.choice([0, 1]),
        *levels,
        rng.randint(60, 127),
        *[48 if rng.random() < 0.5 else rng.randint(0, 255) for _ in range(10)],
        "" if rng.random() < 0.3 else "bga_%05d" % song_id, rng.randint(-400, 400),
        rng.randint(0, 1), afp_data(rng),
    ]
    song = dict(zip(KEY_ORDER, values))
    if rng.random() < 0.05:
        song.update(foreign_members(rng, song_id))
    return song


def write_database(out, songs, seed):
    """The layout of json.dumps(indent=4, ensure_ascii=False) for the whole database,
    written entry by entry so that the database is never held whole."""
    rng = random.Random(seed)
    out.write('{\n    "data_ver": 32,\n    "data": ')
    if songs == 0:
        out.write("[]\n}")
        return
    out.write("[\n")
    song_id = 1000
    for i in range(songs):
        song_id += 1 if rng.random() < 0.9 else rng.randint(2, 20)
        text = json.dumps(entry(rng, song_id), indent=4, ensure_ascii=False)
        out.write("        " + text.replace("\n", "\n        "))
        out.write(",\n" if i + 1 < songs else "\n")
    out.write("    ]\n}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("songs", type=int, help="number of song entries")
    parser.add_argument("path", help="file to write (replaced when it exists)")
    parser.add_argument("--seed", type=int, default=20240101)
    args = parser.parse_args()
    if args.songs < 0:
        parser.error("songs must not be negative")
    # A reader never sees a half-written file: it appears under its name when complete.
    partial = args.path + ".partial"
    # newline=None: the platform's own line ending, as the editor writes.
    with open(partial, "w", encoding="utf-8") as out:
        write_database(out, args.songs, args.seed)
    os.replace(partial, args.path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
