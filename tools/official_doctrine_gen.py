#!/usr/bin/env python3
"""Writes a synthetic official-doctrine-2025.json for the doctrine reader.

The real 2025 book of doctrine and discipline is a licensed work and cannot be shipped,
so the built-in copy, the test fixtures and the benchmark inputs are made here. The file
has the real shape: 19 articles with the ids 195580 to 195598 over the twelve parts (the
second word of each title is the part number; part 3 has three articles), source
addresses on the publisher's host, and bodies with chapters, sections, articles with
captions, numbered groups, 【...】 divisions and every paragraph marker the reader lays out.
The wording is visibly synthetic.

  official_doctrine_gen.py --out FILE [--host HOST] [--target-bytes N]

--target-bytes repeats each part's chapters (numbered on) until the file is at least that
large; without it the file is about 30 KB. The output depends only on the arguments.
"""
import argparse
import json
import os

FIRST_ID = 195580
PART_NAMES = [
    "역사와 교리", "헌법", "조직과 행정법", "의회법", "교회 경제법", "교역자은급법",
    "재판법", "감독·감독회장 선거법", "연회 및 지방회 경계법", "과정법", "특별법 및 임시조치법",
    "각종 정관 및 규정",
]
# Articles per part: 19 in all, part 3 with three.
ARTICLES_PER_PART = [1, 2, 3, 2, 2, 2, 1, 1, 1, 2, 1, 1]
FETCHED_AT = "2025-03-14T09:30:00+09:00"

# The memo keywords and the office terms, so that every keyword finds something.
KEYWORDS = ["구역회", "당회", "지방회", "연회", "목사", "장로", "권사", "집사", "임원", "재판",
            "선거", "재산", "은급", "직분", "전도사"]
SUBJECTS = ["교회", "교인", "회의", "위원회", "문서", "예산", "기록", "절차", "규정", "보고"]
VERBS = ["정한다", "따른다", "둔다", "보고한다", "심의한다", "기록한다", "확인한다", "공고한다"]


class Words:
    """A small deterministic source of synthetic sentences (no randomness)."""

    def __init__(self, seed):
        self.n = seed

    def _next(self, size):
        self.n = (self.n * 1103515245 + 12345) % 2147483648
        return (self.n >> 8) % size

    def sentence(self):
        key = KEYWORDS[self._next(len(KEYWORDS))]
        subject = SUBJECTS[self._next(len(SUBJECTS))]
        verb = VERBS[self._next(len(VERBS))]
        return f"{key}의 {subject}에 관한 사항은 합성 예시 문장으로 {verb}."

    def sentences(self, count):
        return " ".join(self.sentence() for _ in range(count))


def article_block(words, number, caption, lines):
    """An article heading with its numbered paragraphs."""
    lines.append(f"제{number}조({caption}) {words.sentences(1)}")
    lines.append(f"① {words.sentences(1)}")
    lines.append(f"  1. {words.sentences(1)}")
    lines.append(f"  2. {words.sentences(1)}")
    lines.append(f"    1) {words.sentences(1)}")
    lines.append(f"    2) {words.sentences(1)}")


def chapter(words, part, index, article_no, lines, with_sections=True):
    """One chapter with two sections (or none) and a few articles; returns the next article number."""
    lines.append(f"제{index}장 합성 {PART_NAMES[part - 1]} {index}")
    lines.append("")
    sections = [1, 2] if with_sections else [None]
    for s in sections:
        if s is not None:
            lines.append(f"제{s}절 합성 절 {index}-{s}")
            lines.append("")
        for _ in range(1 if with_sections else 2):
            article_block(words, article_no, "목적" if article_no % 2 else "정의", lines)
            lines.append("")
            article_no += 1
    return article_no


def special_forms(words, lines):
    """Every heading and marker form the reader must tell apart."""
    lines += [
        "  제3장 교회 합성 본보기",
        "",
        "제12절",
        "제3장의 이 줄은 장 제목이 아니다. " + words.sentences(1),
        "【목적】 제1조(목적) " + words.sentences(1),
        "제5조의2 (정의) " + words.sentences(1),
        "제5조(정의 괄호가 닫히지 않은 조문이다. " + words.sentences(1),
        "제2조（목적） 전각 괄호의 조문이다. " + words.sentences(1),
        "제2조（목적) 전각 괄호가 반각으로 닫혔다. " + words.sentences(1),
        "제 3 조 띄어 쓴 조문 번호이다. " + words.sentences(1),
        "제3조목적 뒤에 빈칸이 없다.",
        "①총칙 뒤에 빈칸이 없다.",
        "㉑ 스물한째 항이다. " + words.sentences(1),
        "㊿ 쉰째 항이다.",
        "(1) " + words.sentences(1),
        "가. " + words.sentences(1),
        "(가) " + words.sentences(1),
        "가) " + words.sentences(1),
        "1.5 미터는 번호가 아니다.",
        "가.나 도 번호가 아니다.",
        "3.",
        "\t1) 탭으로 들여 쓴 항이다. " + words.sentences(1),
        "",
        "1. 빈 줄 사이의 항목 묶음",
        "",
        "2. " + ("아주 긴 번호 항목이다 " * 20).strip(),
        "",
    ]


def part_lines(part, scale, words):
    """The lines of one part, before it is divided into articles."""
    lines = []
    article_no = 1
    if part == 1:
        lines.append(f"이 편은 교리와 장정의 합성 본보기이다. {words.sentences(3)}")
        lines.append("")
        for c in range(1, 2 + scale):
            article_no = chapter(words, part, c, article_no, lines)
    elif part == 3:
        # The first chapter has no sections.
        for c in range(1, 2 + scale):
            article_no = chapter(words, part, c, article_no, lines, with_sections=c > 1)
        special_forms(words, lines)
    elif part == 5:
        # Sections without chapters.
        for s in range(1, 2 + scale):
            lines.append(f"제{s}절 합성 재정 {s}")
            lines.append("")
            for _ in range(2):
                article_block(words, article_no, "재산", lines)
                lines.append("")
                article_no += 1
    elif part == 9:
        # Prose only: no headings at all.
        for _ in range(2 + 3 * scale):
            lines.append(words.sentences(4))
            lines.append("")
    elif part == 11:
        group = 1
        for c in range(1, 1 + scale):
            lines.append(f"제{c}장 합성 특별법 {c}")
            for s, name in enumerate(("교회 재산 보호 특별법", "교역자 처우 임시조치법"), start=1):
                lines.append("")
                lines.append(f"제{s}절 합성 절 {c}-{s}")
                lines.append("")
                lines.append(f"{group}. {name}")
                lines.append(f"이 법은 합성 {name}의 본보기이다. {words.sentences(1)}")
                lines.append("")
                for caption in ("목적", "적용", "시행"):
                    lines.append(f"【{caption}】 제{article_no}조({caption}) {words.sentences(1)}")
                    lines.append(f"① {words.sentences(1)}")
                    lines.append(f"(1) {words.sentences(1)}")
                    lines.append("")
                    article_no += 1
                lines.append(f"{group}) 묶음이 아닌 번호 줄이다. {words.sentences(1)}")
                lines.append("")
                group += 1
    else:
        for c in range(1, 2 + scale):
            article_no = chapter(words, part, c, article_no, lines)
        lines.append("1. 빈 줄 사이의 항목 묶음")
        lines.append("")
        lines.append(f"가. {words.sentences(1)}")
        lines.append(f"(가) {words.sentences(1)}")
        lines.append(f"가) {words.sentences(1)}")
    return lines


def split_articles(lines, count):
    """Cuts a part's lines into `count` article bodies at blank lines."""
    while lines and lines[-1] == "":
        lines.pop()
    if count == 1:
        return [lines]
    breaks = [i for i, line in enumerate(lines) if line == ""]
    bodies, start = [], 0
    for k in range(1, count):
        target = len(lines) * k // count
        cut = min((b for b in breaks if b >= target and b > start), default=None)
        if cut is None:
            cut = max(b for b in breaks if b > start)
        bodies.append(lines[start:cut])
        start = cut + 1
    bodies.append(lines[start:])
    return bodies


def join_body(lines, crlf):
    text = ("\r\n" if crlf else "\n").join(lines)
    return text.strip("\n\r ")


def edition(host, scale):
    articles = []
    next_id = FIRST_ID
    for part in range(1, 13):
        words = Words(part * 7919 + scale)
        bodies = split_articles(part_lines(part, scale, words), ARTICLES_PER_PART[part - 1])
        for k, lines in enumerate(bodies, start=1):
            # Part 7's article and part 3's second one use CRLF line ends.
            crlf = part == 7 or (part == 3 and k == 2)
            body = join_body(lines, crlf)
            if part == 10 and k == 1:
                body += "\u2028" + "줄 나눔 문자 뒤의 줄이다."
            articles.append({
                "id": next_id,
                "title": f"합성본 {part} {PART_NAMES[part - 1]} ({k}/{len(bodies)})",
                "sourceURL": f"https://{host}/doctrine/2025/article/{next_id}",
                "body": body,
            })
            next_id += 1
    assert next_id == FIRST_ID + 19
    # File order is not part order: the reader groups by the title's part number.
    articles = articles[1:] + articles[:1]
    return {"fetchedAt": FETCHED_AT, "articles": articles}


def encode(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--host", default="doctrine.example.org")
    parser.add_argument("--target-bytes", type=int, default=0)
    args = parser.parse_args()
    scale = 1
    data = encode(edition(args.host, scale))
    if args.target_bytes > len(data):
        # Grow roughly to the target, then step up until it is reached.
        scale = max(1, args.target_bytes // len(data))
        data = encode(edition(args.host, scale))
        while len(data) < args.target_bytes:
            scale += max(1, scale // 20)
            data = encode(edition(args.host, scale))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
