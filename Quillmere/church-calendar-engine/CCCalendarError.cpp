/*
 * Builds the what() text in the constructor, because what() is noexcept and returns a pointer into
 * m_what, which must live as long as the exception.
 */
#include "CCCalendarError.h"

CCCalendarError::CCCalendarError(Case c, QString message) : m_case(c), m_message(std::move(message)) {
    switch (c) {
    case Case::invalidData: m_what = "invalid calendar data: " + m_message.toStdString(); break;
    case Case::resourceMissing: m_what = "calendar resource missing"; break;
    case Case::unsupportedSchema: m_what = "unsupported calendar schema"; break;
    case Case::corruptResource: m_what = "calendar resource does not match its integrity record"; break;
    }
}
