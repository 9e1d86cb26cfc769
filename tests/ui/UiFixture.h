#pragma once

#include "app/App.h"
#include "app/WebEngineSetup.h"
#include "config/GlobalConfig.h"
#include "support/Artefacts.h"
#include "support/VisualLines.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <utility>

// One real App with its interface loaded, for a whole test program. Every QML warning the
// engine reports, and every warning logged from QML or JavaScript, is collected: an interface
// that warns is treated as broken.
class UiFixture
{
public:
    UiFixture()
    {
        // As main() does: the components built with the App find their files under this name.
        QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
        // As main() does: the report URL scheme and the web engine before the application.
        WebEngineSetup::prepare();
        m_app = std::make_unique<App>(m_argc, m_argv);
        QObject::connect(m_app->qmlEngine(), &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
            QMutexLocker lock(&s_mutex);
            for (const QQmlError& error : errors)
                s_qmlWarnings << error.toString();
        });
    }

    ~UiFixture() { m_app.reset(); }

    // Starts collecting warnings on top of the handler in place (Qt Test's, once it runs).
    static void watchWarnings() { s_previousHandler = qInstallMessageHandler(&UiFixture::collect); }

    // A first start with the given options, then the interface.
    void start(const QStringList& options = {})
    {
        m_app->startup(QStringList { QStringLiteral("palvento") } + options, false);
        m_app->initQML();
    }

    App& app() { return *m_app; }
    QQuickWindow* window() { return m_app->mainWindow(); }

    template <typename T = QObject>
    T* find(const QString& objectName)
    {
        QQuickWindow* root = window();
        return root ? root->findChild<T*>(objectName) : nullptr;
    }

    // Every stored setting except the window's place, which the window saves whenever it moves.
    static QVariantMap storedSettings()
    {
        GlobalConfig::instance()->sync();
        QSettings store(QStringLiteral("WDX"), QStringLiteral("Palvento"));
        QVariantMap values;
        const QStringList keys = store.allKeys();
        for (const QString& key : keys) {
            if (!key.startsWith(QLatin1String("mainWindow")))
                values.insert(key, store.value(key));
        }
        return values;
    }

    // The middle of an item in window coordinates, where a click lands on it.
    static QPoint centreOf(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Kept in the test artefact folder as <name>.png (see support/Artefacts.h).
    static bool keepArtefact(const QImage& image, const QString& name) { return ::keepArtefact(image, name); }

    // The rows of an open menu the user sees: its shown entries, without separators.
    static QList<QQuickItem*> menuRows(QObject* menu)
    {
        QList<QQuickItem*> rows;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (item && item->isVisible() && item->inherits("QQuickMenuItem"))
                rows << item;
        }
        return rows;
    }

    // How a text item lays its text out: the room the text takes (paddings left out) and its
    // lines, e.g. "240 x 19, 1 lines".
    static QString textLayout(QQuickItem* text)
    {
        const auto number = [text](const char* name) { return text->property(name).toReal(); };
        return QStringLiteral("%1 x %2, %3 lines")
            .arg(number("implicitWidth") - number("leftPadding") - number("rightPadding"))
            .arg(number("implicitHeight") - number("topPadding") - number("bottomPadding"))
            .arg(text->property("lineCount").toInt());
    }

    // The layout of the same string in a Text.PlainText item of the same font, wrapping and
    // width (and height, where a wrapped text is cut short with an ellipsis). Equal to
    // textLayout(text) when the item shows its text as plain text; an item that reads it as
    // markup (hidden tags, bold, pictures) lays it out otherwise. The text property itself holds
    // the same string either way.
    QString plainTextLayout(QQuickItem* text)
    {
        QQmlComponent component(m_app->qmlEngine());
        component.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl());
        std::unique_ptr<QObject> copy(component.create());
        auto* plain = qobject_cast<QQuickItem*>(copy.get());
        if (!plain)
            return QStringLiteral("no plain text item: ") + component.errorString();
        plain->setProperty("font", text->property("font"));
        plain->setProperty("wrapMode", text->property("wrapMode"));
        if (text->property("wrapMode").toInt() != 0) {
            const qreal paddings = text->property("leftPadding").toReal() + text->property("rightPadding").toReal();
            plain->setWidth(text->width() - paddings);
            plain->setProperty("elide", text->property("elide"));
            if (text->property("elide").toInt() != 0) {
                plain->setHeight(text->height() - text->property("topPadding").toReal()
                                 - text->property("bottomPadding").toReal());
            }
        }
        plain->setProperty("text", text->property("text"));
        return textLayout(plain);
    }

    // How a plain-text item draws a string (its own text by default) in its font, width and
    // wrapping: each line's characters from left to right as they stand on the screen (see
    // visualLines), line breaks being line separators as the item makes them.
    static QStringList shownLines(QQuickItem* text, QString string = {})
    {
        if (string.isNull())
            string = text->property("text").toString();
        string.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        const int wrap = text->property("wrapMode").toInt();
        const qreal width = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
        return visualLines(string, text->property("font").value<QFont>(), wrap != 0 ? width : -1,
                           QTextOption::WrapMode(wrap));
    }

    // The warnings collected since the last call.
    static QStringList takeQmlWarnings()
    {
        QMutexLocker lock(&s_mutex);
        return std::exchange(s_qmlWarnings, {});
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& msg)
    {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        const bool fromQml = category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js"))
            || category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick"))
            || msg.contains(QLatin1String("qrc:/qt/qml/")) || msg.contains(QLatin1String("QQmlExpression"));
        if (type != QtDebugMsg && type != QtInfoMsg && fromQml) {
            QMutexLocker lock(&s_mutex);
            s_qmlWarnings << msg;
        }
        if (s_previousHandler)
            s_previousHandler(type, context, msg);
    }

    static inline QtMessageHandler s_previousHandler = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_qmlWarnings;

    int m_argc = 1;
    char m_program[16] = "palvento-test";
    char* m_argv[2] = { m_program, nullptr };
    std::unique_ptr<App> m_app;
};
