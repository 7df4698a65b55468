#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

// One thing drawn on a RecordingPaintDevice, in device pixels.
struct RecordedShape {
    enum Kind { Rect, Line, Path, Text };
    Kind kind = Rect;
    QRectF rect;         // Rect: the rectangle; Path: its bounding rectangle
    QLineF line;         // Line
    QPainterPath path;   // Path
    QString text;        // Text
    QPointF baseline;    // Text: start of the baseline
    QPoint topLeft;      // Text: baseline moved up by the font's ascent on the device
    QFont font;          // Text: the font as requested
    QPen pen;            // the pen at the time (for a text: its colour)
};

// A page (600 dpi unless told) that draws nothing and logs rectangles, lines, paths
// (rounded rectangles arrive as paths) and texts with the painter's
// transform applied. Its engine claims every feature, so QPainter hands
// over the shapes as they were asked for instead of breaking them down.
class RecordingPaintDevice : public QPaintDevice {
public:
    static constexpr int kDpi = 600;

    explicit RecordingPaintDevice(QSize pixels = QSize(4960, 7016), int dpi = kDpi) // A4 at 600 dpi
        : m_size(pixels), m_dpi(dpi), m_engine(std::make_unique<Engine>(this)) {}
    ~RecordingPaintDevice() override = default;

    QPaintEngine *paintEngine() const override { return m_engine.get(); }

    std::vector<RecordedShape> shapes;

    std::vector<RecordedShape> ofKind(RecordedShape::Kind kind) const
    {
        std::vector<RecordedShape> out;
        for (const RecordedShape &s : shapes)
            if (s.kind == kind)
                out.push_back(s);
        return out;
    }
    std::vector<RecordedShape> texts() const { return ofKind(RecordedShape::Text); }
    // The texts with this exact string, in drawing order.
    std::vector<RecordedShape> texts(const QString &text) const
    {
        std::vector<RecordedShape> out;
        for (const RecordedShape &s : shapes)
            if (s.kind == RecordedShape::Text && s.text == text)
                out.push_back(s);
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPaintDevice *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }

        void updateState(const QPaintEngineState &s) override
        {
            if (s.state() & DirtyPen)
                m_pen = s.pen();
            if (s.state() & DirtyTransform)
                m_transform = s.transform();
        }
        void drawRects(const QRect *rects, int n) override
        {
            for (int i = 0; i < n; ++i)
                addRect(QRectF(rects[i]));
        }
        void drawRects(const QRectF *rects, int n) override
        {
            for (int i = 0; i < n; ++i)
                addRect(rects[i]);
        }
        void drawLines(const QLine *lines, int n) override
        {
            for (int i = 0; i < n; ++i)
                addLine(QLineF(lines[i]));
        }
        void drawLines(const QLineF *lines, int n) override
        {
            for (int i = 0; i < n; ++i)
                addLine(lines[i]);
        }
        void drawPath(const QPainterPath &path) override
        {
            RecordedShape s;
            s.kind = RecordedShape::Path;
            s.path = m_transform.map(path);
            s.rect = s.path.boundingRect();
            s.pen = m_pen;
            m_device->shapes.push_back(s);
        }
        void drawPolygon(const QPointF *points, int n, PolygonDrawMode) override
        {
            QPainterPath p;
            if (n > 0) {
                p.moveTo(points[0]);
                for (int i = 1; i < n; ++i)
                    p.lineTo(points[i]);
                p.closeSubpath();
            }
            drawPath(p);
        }
        void drawPolygon(const QPoint *points, int n, PolygonDrawMode mode) override
        {
            std::vector<QPointF> f(points, points + n);
            drawPolygon(f.data(), n, mode);
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // Qt hands over one item per script run (katakana, kanji...);
            // a run that goes on where the last one ended is the same text.
            const QPointF at = m_transform.map(p);
            if (!m_device->shapes.empty()) {
                RecordedShape &last = m_device->shapes.back();
                if (last.kind == RecordedShape::Text && last.font == item.font()
                    && last.pen == m_pen && qAbs(last.baseline.y() - at.y()) < 0.01
                    && qAbs(m_textEnd - at.x()) < 0.5) {
                    last.text += item.text();
                    m_textEnd = at.x() + item.width();
                    return;
                }
            }
            m_textEnd = at.x() + item.width();
            RecordedShape s;
            s.kind = RecordedShape::Text;
            s.text = item.text();
            s.font = item.font();
            s.baseline = at;
            const int ascent = QFontMetrics(s.font, m_device).ascent();
            s.topLeft = QPoint(qRound(s.baseline.x()), qRound(s.baseline.y()) - ascent);
            s.pen = m_pen;
            m_device->shapes.push_back(s);
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    private:
        void addRect(const QRectF &r)
        {
            RecordedShape s;
            s.kind = RecordedShape::Rect;
            s.rect = m_transform.mapRect(r);
            s.pen = m_pen;
            m_device->shapes.push_back(s);
        }
        void addLine(const QLineF &l)
        {
            RecordedShape s;
            s.kind = RecordedShape::Line;
            s.line = m_transform.map(l);
            s.pen = m_pen;
            m_device->shapes.push_back(s);
        }

        RecordingPaintDevice *m_device;
        QPen m_pen;
        QTransform m_transform;
        qreal m_textEnd = 0;
    };

    QSize m_size;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};
