#pragma once
// The official 2025 doctrine text for the reader: found among the built-in resources, the
// installed data pack's base resources or the backup copy, checked to be the complete text,
// divided into its twelve parts and kept for the rest of the run (per resource bundle).
#include "doctrine/ScrivelOfficialDoctrineSection.h"
#include "platform/ResourceBundle.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class PackResourceLookup;

class ScrivelOfficialDoctrineLibrary : public QObject {
    Q_OBJECT
public:
    // What the library needs of the run: the data pack's base resources (asked only for
    // the application's own bundle) and the support folder that holds the backup copy.
    struct Environment {
        std::shared_ptr<const PackResourceLookup> packs;
        QString supportDirectory;
    };

    static constexpr const char16_t* failureNotice =
        u"교리와 장정 자료를 열지 못했습니다. 반토르팩 1.1을 가져온 뒤 앱을 다시 열어 주세요.";

    // Loads at once. Without a backup folder, the main bundle keeps its backup in
    // "<support>/Doctrine" and any other bundle keeps none.
    ScrivelOfficialDoctrineLibrary(ResourceBundle bundle, std::optional<QString> backupDirectory, Environment environment,
                                   QObject* parent = nullptr);
    ~ScrivelOfficialDoctrineLibrary() override;

    // Finds, checks and publishes the text, or publishes the failure notice. After one
    // success in this run the text comes from memory and nothing is read or written.
    void reload();

    const std::vector<ScrivelOfficialDoctrineSection>& sections() const;
    const std::vector<ScrivelOfficialDoctrineArticle>& articles() const;
    // The part the reader shows (1 to 12), none until a load succeeds.
    std::optional<int> selectedArticleID() const { return m_selectedArticleID; }
    void setSelectedArticleID(std::optional<int> id);
    const std::optional<QString>& notice() const { return m_notice; }
    const std::optional<QDateTime>& fetchedAt() const { return m_fetchedAt; }
    const std::optional<QString>& backupPath() const { return m_backupPath; }
    const ResourceBundle& bundle() const { return m_bundle; }

    // The publisher's page of the 2025 edition and its host (build settings).
    static QUrl officialIndexURL();
    static QString publisherHost();
    // Whether the build names the publisher's real page (not a domain reserved for examples).
    static bool hasPublisherAddress();
    // The full name of the church body that publishes the book (a build setting).
    static QString churchBodyName();

signals:
    void articlesChanged();
    void sectionsChanged();
    void selectedArticleIDChanged();
    void fetchedAtChanged();
    void noticeChanged();

private:
    struct Loaded;
    static std::map<QString, std::shared_ptr<const Loaded>>& sharedCache();
    void install(std::shared_ptr<const Loaded> loaded);
    std::shared_ptr<const Loaded> load();
    std::vector<QString> candidates() const;

    ResourceBundle m_bundle;
    Environment m_environment;
    std::optional<QString> m_backupPath;
    std::shared_ptr<const Loaded> m_loaded;
    std::optional<int> m_selectedArticleID;
    std::optional<QString> m_notice;
    std::optional<QDateTime> m_fetchedAt;
};

}  // namespace qm
