#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

// Chooses the language of the text table. Eight flag places; languages 1 to 5 have a flag.
class dlgLanguage : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPlaces = 8;
    static constexpr int kLanguages = 5;

    explicit dlgLanguage(QWidget* parent = nullptr);

    std::array<QLabel*, kPlaces> imgFlag{};
    std::array<QLabel*, kPlaces> lblLang{};
    QLabel* imgDecoration = nullptr;
    QPushButton* OKButton = nullptr;

    // Whether the language names were taken from the text table in this run.
    static bool languageNamesSet;

public slots:
    void imgFlag_Click(int index);
    void lblLang_Click(int index);
    void OKButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void captionLabels();
    void markSelected();
};
