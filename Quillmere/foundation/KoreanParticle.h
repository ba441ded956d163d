#pragma once
// Korean particles after a word the program does not know in advance (a product name, a
// translation's name, a number): the form follows how the word's last syllable is read.
#include <QString>

namespace qm::korean {

enum class Particle {
    object,     // 을 / 를
    subject,    // 이 / 가
    topic,      // 은 / 는
    direction,  // 으로 / 로 (로 after ㄹ too)
    with,       // 과 / 와
};

// How a word's last syllable ends when read aloud.
enum class Ending { vowel,
                    consonant,
                    rieul };

// Hangul by its final consonant; digits as Sino-Korean numbers (1 일, 10 십, 100 백);
// Latin letters as an abbreviation's letter names when the word is in capitals (XML: 엘),
// otherwise as the word is usually read (Writer: 라이터, Google: 구글, Zoom: 줌).
// Closing brackets, quotes and spaces at the end are skipped.
Ending lastSound(const QString& word);

// The particle alone, in the form `word` takes.
QString particle(const QString& word, Particle p);

// `word` followed by its particle.
inline QString withParticle(const QString& word, Particle p) { return word + particle(word, p); }

}  // namespace qm::korean
