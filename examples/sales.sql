-- Builds the demo database from generated data: sqlite3 sales.sqlite < sales.sql
-- Amounts come from a fixed linear congruential sequence, so every build is identical.
DROP VIEW IF EXISTS sales_detail;
DROP TABLE IF EXISTS sales;
DROP TABLE IF EXISTS products;
DROP TABLE IF EXISTS regions;
DROP TABLE IF EXISTS channels;

CREATE TABLE regions (
    region_id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    manager TEXT NOT NULL
);
INSERT INTO regions (region_id, name, manager) VALUES
    (1, 'North', 'A. Lindqvist'),
    (2, 'South', 'M. Ortega'),
    (3, 'East', 'K. Nakamura'),
    (4, 'West', 'J. Okafor'),
    (5, 'Südwest', 'R. Müller');

CREATE TABLE products (
    product_id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    category TEXT NOT NULL,
    unit_price REAL NOT NULL
);
INSERT INTO products (product_id, name, category, unit_price) VALUES
    (1, 'Alder Desk Lamp', 'Lighting', 39.90),
    (2, 'Birch Floor Lamp', 'Lighting', 89.00),
    (3, 'Cedar Pendant', 'Lighting', 129.50),
    (4, 'Dune Armchair', 'Seating', 249.00),
    (5, 'Elm Stool', 'Seating', 59.95),
    (6, 'Fjord Sofa', 'Seating', 899.00),
    (7, 'Glen Bookcase', 'Storage', 179.00),
    (8, 'Heath Drawer Unit', 'Storage', 139.90),
    (9, 'Isle Wall Shelf', 'Storage', 24.50),
    (10, 'Juniper Rug', 'Textiles', 119.00),
    (11, 'Kestrel Cushion', 'Textiles', 14.99),
    (12, 'Linden Throw', 'Textiles', 34.00);

CREATE TABLE channels (
    channel_id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
INSERT INTO channels (channel_id, name) VALUES (1, 'Online'), (2, 'Retail'), (3, 'Partner');

CREATE TABLE sales (
    sale_id INTEGER PRIMARY KEY,
    month TEXT NOT NULL,          -- YYYY-MM
    region_id INTEGER NOT NULL REFERENCES regions,
    product_id INTEGER NOT NULL REFERENCES products,
    channel_id INTEGER NOT NULL REFERENCES channels,
    units INTEGER NOT NULL,
    revenue REAL NOT NULL
);

-- One row per month (2024-01 to 2025-12), region, product and channel: 4,320 rows.
WITH RECURSIVE
    months(n, month) AS (
        SELECT 0, '2024-01'
        UNION ALL
        SELECT n + 1, strftime('%Y-%m', '2024-01-01', '+' || (n + 1) || ' months')
        FROM months WHERE n < 23
    ),
    grid AS (
        SELECT m.n AS month_index, m.month, r.region_id, p.product_id, c.channel_id,
               p.unit_price,
               row_number() OVER (ORDER BY m.n, r.region_id, p.product_id, c.channel_id) AS k
        FROM months m, regions r, products p, channels c
    ),
    noise AS (
        SELECT *, ((k * 1103515245 + 12345) % 2147483648) AS seed FROM grid
    )
INSERT INTO sales (month, region_id, product_id, channel_id, units, revenue)
SELECT month, region_id, product_id, channel_id, units, round(units * unit_price, 2)
FROM (
    SELECT month, region_id, product_id, channel_id, unit_price,
           -- A seasonal swing (more in the last quarter), a regional scale and noise.
           max(0, CAST((4 + region_id) * (1 + (CAST(substr(month, 6, 2) AS INTEGER) >= 10))
                       + (seed % 17) - 5 + (channel_id = 1) * 3 AS INTEGER)) AS units
    FROM noise
)
ORDER BY month, region_id, product_id, channel_id;

CREATE VIEW sales_detail AS
SELECT s.month, r.name AS region, p.name AS product, p.category, c.name AS channel,
       s.units, s.revenue
FROM sales s
JOIN regions r USING (region_id)
JOIN products p USING (product_id)
JOIN channels c USING (channel_id);
