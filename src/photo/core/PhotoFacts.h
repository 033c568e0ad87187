// What a photo says about itself in its EXIF, XMP and IPTC metadata (when it was taken, with which
// camera and lens, by whom, its title, description, place and keywords), read by Exiv2 without
// decoding the picture, and the rule that fills a card's empty fields from it.
//
// A file Exiv2 cannot read, or one it stumbles on half-way, gives no facts: nothing of Exiv2's
// errors or log lines reaches the user.
#pragma once

#include "book/core/CardRecord.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

class QIODevice;

#include <array>
#include <optional>

namespace PhotoFacts {

struct Facts {
    QDate capturedOn; // the day the photo was taken; invalid when unknown or impossible
    QTime capturedAt; // the time of day on the camera's clock; invalid when unknown
    QString make;     // the camera's maker as the camera writes it ("NIKON CORPORATION")
    QString model;    // the camera's model ("NIKON Z 8")
    QString lens;
    QString artist; // several creators joined by ", "
    QString title;
    QString description;
    QString city;
    QString subLocation; // the place within the city ("Brera")
    QStringList keywords;
    std::optional<int> orientation; // the EXIF orientation, 1 to 8

    bool isEmpty() const;
    bool operator==(const Facts&) const = default;
};

// The facts of the photo file at path; none for a file that is not there, is no regular file or
// that Exiv2 cannot read. The file is opened without waiting (RegularFile), so a pipe or a device
// under its name gives no facts at once.
Facts readFile(const QString& path);
// The same for a file already open, read from its start: of a JPEG only the head its metadata takes.
Facts readDevice(QIODevice& device);
// The same for a photo file held in memory.
Facts readBytes(QByteArrayView bytes);

// Whether a description says nothing a camera did not write on every photo: it holds no word but
// makers' names, words such as DIGITAL, CAMERA, STILL, IMAGE, PICTURE or DSC, and the words of the
// camera's own make and model ("OLYMPUS DIGITAL CAMERA", "SANYO DIGITAL CAMERA", "SONY DSC",
// "EXIF_JPEG_PICTURE", "NIKON D70" from a NIKON D70), or nothing but blanks, punctuation and control
// characters.
bool isCameraPlaceholder(QStringView description, QStringView make = {}, QStringView model = {});

// The camera as a card names it. The maker without what its legal name adds to its brand (CO., LTD,
// CORPORATION, Inc., Company, GmbH, AG, S.p.A., OPTICAL, IMAGING, ELECTRIC, Eastman, Techwin...), in
// the case the camera writes it; the model without its firmware's version ("(V05.00)", "Ver.1.0"),
// without "DIGITAL CAMERA", and only the first of the names a model lists ("<Digimax i50 MP3, Samsung
// #1 MP3>", "ES15 / VLUU ES15"); then the model alone when it already names the maker ("Canon" and
// "Canon EOS R5", "NIKON CORPORATION" and "NIKON Z 8", "Hewlett-Packard" and "HP PhotoSmart R707"),
// else maker and model ("Eastman Kodak Company" and "DC210 Zoom (V05.00)" give "Kodak DC210 Zoom").
QString cameraName(const QString& make, const QString& model);

// A text as a card's field keeps it: each character as StorableText keeps a typed one (the plain
// letters of one the code page does not hold, nothing for one that has none), control characters
// turned into a blank, at most
// capacity characters (one byte each in the book) and trimmed.
QString storableText(QStringView text, int capacity);

// The twelve text fields of a card, in the order of CardRecord's fields (Titolo to Note).
using CardTexts = std::array<QString, 12>;

// Fills every field of texts that is empty after trimming and for which the facts hold something:
// Data with the capture date in the program's date text, Fotocamera with the camera (and its lens
// when there is room), Fotografo, Titolo, Descrizione (not a camera's placeholder), Location with
// city and place, Note with the keywords. A field the user typed is never touched. Returns the
// fields filled, in the order of the card.
QList<CardRecord::Field> fillCard(CardTexts& texts, const Facts& facts);

} // namespace PhotoFacts
