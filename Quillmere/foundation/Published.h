#pragma once
// Published model properties, for the app's model and the libraries' models alike: a Q_PROPERTY
// with a getter, a setter and a change signal that fires on every assignment, also when the
// value is unchanged. moc expands these.
#include <QObject>

// Stores and notifies; nothing else.
#define QM_PUBLISHED(Type, name, setter)                              \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed) \
public:                                                               \
    const Type& name() const { return m_##name; }                     \
    void setter(const Type& value) {                                  \
        m_##name = value;                                             \
        Q_EMIT name##Changed();                                       \
    }                                                                 \
    Q_SIGNAL void name##Changed();                                    \
                                                                      \
private:                                                              \
    Type m_##name{};

// The setter is defined by the model (a persisted setting writes through).
#define QM_PUBLISHED_CUSTOM(Type, name, setter)                       \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed) \
public:                                                               \
    const Type& name() const { return m_##name; }                     \
    void setter(const Type& value);                                   \
    Q_SIGNAL void name##Changed();                                    \
                                                                      \
private:                                                              \
    Type m_##name{};
