// Shows one of each text control in a small window and saves a picture of it (the first argument, else
// /tmp/text_controls_gallery.png), so that their look can be checked under Xvfb.
#include "ui/controls/ComboBoxUndo.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextFieldUndo.h"

#include <QApplication>
#include <QFormLayout>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Puts one control of each kind, and a second text field in currency mode, into a labelled form
// and fills each with sample content before the window is shown. Nothing is painted until the
// event loop runs; a single timer inside that loop then saves the picture, prints the outcome and
// ends the program.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/text_controls_gallery.png");

    QWidget window;
    window.setWindowTitle(QStringLiteral("Text controls"));
    // The form belongs to the window, and addRow makes each control a child of the window too, so
    // the bare new calls need no delete. The window is declared after the application and so is
    // destroyed before it.
    auto* form = new QFormLayout(&window);

    auto* field = new TextFieldUndo;
    field->setText(QStringLiteral("Untitled preset"));
    form->addRow(QStringLiteral("TextFieldUndo"), field);

    auto* currency = new TextFieldUndo;
    // The mode is set before the text and the validation, so that both meet a currency field.
    currency->Modes.CurrencyField = true;
    currency->setText(QStringLiteral("12.5"));
    currency->ValidateFieldVBK();
    form->addRow(QStringLiteral("Currency mode"), currency);

    auto* area = new TextAreaUndo;
    area->Text(QStringLiteral("Steps to reproduce:\n1. Add images\n2. Start processing"));
    area->setFixedHeight(70);
    form->addRow(QStringLiteral("TextAreaUndo"), area);

    auto* popup = new PopupMenuVBK;
    popup->AddRowWithTagVBK(QStringLiteral("JPEG"), -1, nullptr, false);
    popup->AddRowWithTagVBK(QStringLiteral("PNG"), 1, nullptr, false);
    popup->AddRowWithTagVBK(QStringLiteral("Black & White"), 2, nullptr, true);
    popup->SetPopupSelectionVBK(2, true, 0, false);
    form->addRow(QStringLiteral("PopupMenuVBK"), popup);

    auto* combo = new ComboBoxUndo;
    combo->AddRowWithTagVBK(QStringLiteral("72"), 72);
    combo->AddRowWithTagVBK(QStringLiteral("300"), 300);
    // 150 is neither of the two rows, 72 and 300, so this shows text from outside the list.
    combo->Text(QStringLiteral("150"));
    form->addRow(QStringLiteral("ComboBoxUndo"), combo);

    auto* html = new HTMLViewerVBK;
    html->LoadTemporaryPageVBK(QStringLiteral("<html><body><h3>Release notes</h3><p>Fixed <b>many</b> things."
                                              "</p><img src='https://example.com/x.png'></body></html>"));
    html->setFixedHeight(90);
    form->addRow(QStringLiteral("HTMLViewerVBK"), html);

    window.resize(420, 330);
    window.show();
    // The 300 ms give the window time to be mapped and painted. Capturing by reference holds
    // because main's locals outlive exec().
    QTimer::singleShot(300, &app, [&] {
        const bool saved = window.grab().save(out);
        std::printf("%s %s\n", saved ? "saved" : "failed to save", qPrintable(out));
        app.quit();
    });
    return app.exec();
}
